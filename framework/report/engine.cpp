/*
 * Turns a report template and its datasets into pages of positioned items: texts, lines, fills,
 * images and bars, measured in mm. A Renderer first parses the bands and numbers their aggregates,
 * then walks the master rows with their groups and details, putting each band at a running
 * vertical position and starting pages as space runs out. Printed rows feed running totals for the
 * report, the page and the open groups, which the footers and the summary read. The total page
 * count is filled in at the end. Report itself holds the template and the named datasets, and
 * makes a new Renderer for each render.
 */
#include "framework/report/engine.h"

#include "framework/platform/jpeg.h"
#include "framework/report/barcode.h"
#include "framework/report/expression.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <limits>

namespace torva::report {

namespace {

// Stands for the page count until the last page is known.
constexpr QChar kTotalPagesMark(0xE000);
constexpr double kTextInset = 0.5;  // mm between a text and its box's sides

// JPEG data, known by its first two bytes FF D8, goes to the platform decoder; other bytes are
// left to Qt's image readers. Bytes that Qt can't decode give a null image, which emitPicture
// leaves out.
QImage decodePicture(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8"))
        return platform::decodeJpeg(bytes);
    return QImage::fromData(bytes);
}

// A template may name any path for a picture: only a plain file of a picture's size is read, since a
// device would never end and a huge file would fill the memory.
constexpr qint64 kMaxPictureFileBytes = 16 * 1024 * 1024;

QImage readPictureFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Asking for one byte over the limit tells a file of exactly the limit, which is accepted,
    // from a larger one, without relying on a size reported beforehand.
    const QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    return bytes.size() > kMaxPictureFileBytes ? QImage() : decodePicture(bytes);
}

// Reads a value as a number for the totals. Text is trimmed and must be a number as a whole: "
// 12.5 " gives 12.5, "12 pcs" fails. Types not listed here, such as dates and booleans, also fail,
// so addRow counts them but doesn't sum them.
QVariant numberOf(const QVariant& v, bool* ok) {
    *ok = false;
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            *ok = true;
            return v.toDouble();
        case QMetaType::QString: {
            const double d = v.toString().trimmed().toDouble(ok);
            return *ok ? QVariant(d) : QVariant();
        }
        default:
            return {};
    }
}

// The running state of one aggregate term. It holds enough for every kind of aggregate, so
// resultOf picks the answer only when it is asked for. The infinite start values let the first
// number become both min and max, and they must not be shown while values is 0.
struct Accumulator {
    double sum = 0;
    qlonglong values = 0;   // numbers seen
    qlonglong counted = 0;  // rows (COUNT(ds)) or non-null values (COUNT(ds."f"))
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
};

// One distinct aggregate of the template. Its index in terms_ is also its index in each
// accumulator vector, so terms must not be reordered or removed once they are numbered.
struct Term {
    AggregateKind kind;
    QString dataset;  // lower case
    QString field;    // empty for COUNT(ds)
};

// Where an aggregate takes its rows from. Direct goes over the dataset's rows at the time of
// asking; the others read totals gathered from the rows printed so far. The group index of Scope
// matters only for Group.
enum class ScopeKind { Direct, Report, Page, Group };
struct Scope {
    ScopeKind kind = ScopeKind::Direct;
    int group = 0;
};

// A template object with its text already split into expressions, so that no row has to parse it
// again. It points into the template, which must therefore outlive the Renderer.
struct ParsedObject {
    const ReportObject* object = nullptr;
    std::vector<Expr> parts;
    std::vector<int> terms;  // aggregate term of each part, -1 for others
    QFont font;
    int flags = 0;
    QColor color, background;
};

struct ParsedBand {
    const Band* band = nullptr;
    QString dataset;  // lower case
    std::vector<ParsedObject> objects;
    std::vector<Expr> condition;
    std::vector<int> conditionTerms;
};

class Renderer {
public:
    // Parsing each band here registers all aggregate terms before the first row prints. A term
    // added later would have missed the rows already accumulated.
    Renderer(const Report& report, const ReportTemplate& t) : report_(report) {
        out_.page = t.page;
        baseDir_ = report.templatePath.isEmpty() ? QString() : QFileInfo(report.templatePath).absolutePath();
        for (const Band& b : t.bands) bands_.push_back(parse(b));
    }

    // The order matters: collectSections gives the footer height that page breaks depend on, the
    // summary needs the finished report totals, and the page count is known only after the last
    // page. The result is moved out, so a Renderer runs once.
    RenderedReport run() {
        collectSections();
        newPage(true);
        if (master_) {
            renderMaster();
            for (const ParsedBand* extra : moreMasters_) renderPlainMaster(*extra);
        }
        // Summary bands come after all data and read the report's running totals, which hold only
        // rows that a data band printed.
        for (const ParsedBand& b : bands_)
            if (b.band->type == BandType::Summary)
                place(b, Scope{ScopeKind::Report, 0}, 0);
        finishPage();
        patchTotalPages();
        return std::move(out_);
    }

private:
    // Gives equal aggregates one shared index, whatever the case of their names: SUM(ds."Qty") and
    // SUM(DS."qty") use the same accumulator. The kind is part of the key, so SUM and AVG of one
    // field stay separate terms.
    int termOf(const Expr& e) {
        const QString key = QString::number(int(e.aggregate)) + QLatin1Char('|') + e.ref.dataset.toLower() +
                            QLatin1Char('|') + e.ref.field.toLower();
        const auto it = termIndex_.constFind(key);
        if (it != termIndex_.constEnd())
            return *it;
        terms_.push_back(Term{e.aggregate, e.ref.dataset.toLower(), e.ref.field});
        termIndex_.insert(key, int(terms_.size() - 1));
        return int(terms_.size() - 1);
    }

    std::vector<int> termsOf(const std::vector<Expr>& parts) {
        std::vector<int> terms;
        for (const Expr& e : parts) terms.push_back(e.kind == ExprKind::Aggregate ? termOf(e) : -1);
        return terms;
    }

    // Prepares a band for repeated printing. An alignment that isn't recognised falls back to left
    // and vertically centred.
    ParsedBand parse(const Band& b) {
        ParsedBand pb;
        pb.band = &b;
        pb.dataset = b.dataset.trimmed().toLower();
        pb.condition = parseText(b.condition);
        pb.conditionTerms = termsOf(pb.condition);
        for (const ReportObject& o : b.objects) {
            ParsedObject po;
            po.object = &o;
            po.parts = parseText(o.text);
            po.terms = termsOf(po.parts);
            po.font = reportFont(o.font);
            po.flags = (o.align == QLatin1String("center")  ? Qt::AlignHCenter
                        : o.align == QLatin1String("right") ? Qt::AlignRight
                                                            : Qt::AlignLeft) |
                       (o.valign == QLatin1String("top")      ? Qt::AlignTop
                        : o.valign == QLatin1String("bottom") ? Qt::AlignBottom
                                                              : Qt::AlignVCenter) |
                       (o.wordWrap ? Qt::TextWordWrap : 0);
            po.color = QColor(o.color);
            // A missing or unreadable colour prints black, while an invalid background is kept as
            // it is, because fill() takes it to mean no background.
            if (!po.color.isValid())
                po.color = Qt::black;
            po.background = QColor(o.background);
            pb.objects.push_back(std::move(po));
        }
        return pb;
    }

    // Sorts the bands by role. The stored pointers refer to elements of bands_, so that vector
    // must not grow or move afterwards. The first master band drives groups and details; further
    // ones print as plain lists after it.
    void collectSections() {
        for (const ParsedBand& b : bands_) {
            switch (b.band->type) {
                case BandType::MasterData:
                    if (!master_)
                        master_ = &b;
                    else
                        moreMasters_.push_back(&b);
                    break;
                case BandType::DetailData:
                    details_.push_back(&b);
                    break;
                case BandType::GroupHeader:
                    groupHeaders_.push_back(&b);
                    break;
                case BandType::PageFooter:
                    footerHeight_ += b.band->height;
                    break;
                default:
                    break;
            }
        }
        // Pairs each group header with the footer that has the same condition text, ignoring outer
        // spaces. If several match, the last one wins; a header without a footer gets a null
        // entry, which keeps both vectors aligned by group level.
        for (const ParsedBand* h : groupHeaders_) {
            const ParsedBand* footer = nullptr;
            for (const ParsedBand& b : bands_)
                if (b.band->type == BandType::GroupFooter &&
                    b.band->condition.trimmed() == h->band->condition.trimmed())
                    footer = &b;
            groupFooters_.push_back(footer);
        }
        groupAcc_.assign(groupHeaders_.size(), {});
    }

    db::Dataset* datasetOf(const QString& lowerName) const { return report_.dataset(lowerName); }

    // The row being printed takes precedence over the dataset's cursor, so bands can print rows
    // without moving it. A dataset that isn't being printed shows its cursor row, or row 0 if it
    // has no current one.
    int currentRow(const QString& lowerName, db::Dataset* ds) const {
        const auto it = rows_.constFind(lowerName);
        if (it != rows_.constEnd())
            return *it;
        return ds->recNo() < 0 ? 0 : ds->recNo();
    }

    // Gives a null value for a missing or closed dataset, an unknown field or a row out of range.
    // The range test also covers an empty dataset, where currentRow may answer 0 although there is
    // no row 0.
    QVariant fieldValue(const FieldRef& ref) const {
        const QString name = ref.dataset.toLower();
        db::Dataset* ds = datasetOf(name);
        if (!ds || !ds->active())
            return {};
        const int column = ds->fieldIndex(ref.field);
        const int row = currentRow(name, ds);
        if (column < 0 || row < 0 || row >= ds->recordCount())
            return {};
        return ds->cell(row, column);
    }

    // The rows a dataset shows now: a filtered detail its filter's rows, any other all of them.
    std::vector<int> rowsOf(const QString& lowerName, db::Dataset* ds) const {
        // An entry exists only while renderDetails prints a linked detail, so that totals inside
        // the band cover just the rows of its master.
        const auto it = filtered_.constFind(lowerName);
        if (it != filtered_.constEnd())
            return *it;
        std::vector<int> all(size_t(ds->recordCount()));
        for (int i = 0; i < ds->recordCount(); ++i) all[size_t(i)] = i;
        return all;
    }

    // Adds one row to one term. For the field values 10, null, "x" and "5" the results are COUNT
    // 3, SUM 15, AVG 7.5 and MIN 5: nulls are skipped entirely, and text that isn't a number is
    // counted but not summed.
    void addRow(Accumulator& a, const Term& t, db::Dataset* ds, int row) const {
        // COUNT over a dataset names no field, so each row counts, even one full of nulls.
        if (t.field.isEmpty()) {
            ++a.counted;
            return;
        }
        const int column = ds->fieldIndex(t.field);
        if (column < 0)
            return;
        const QVariant& v = ds->cell(row, column);
        if (v.isNull())
            return;
        ++a.counted;
        bool ok = false;
        const double d = numberOf(v, &ok).toDouble();
        if (!ok)
            return;
        a.sum += d;
        ++a.values;
        a.min = std::min(a.min, d);
        a.max = std::max(a.max, d);
    }

    // With no numbers seen, COUNT and SUM still have an answer, whereas AVG, MIN and MAX give
    // null, which avoids a division by zero and keeps the infinite start values off the page.
    static QVariant resultOf(const Accumulator& a, AggregateKind kind) {
        switch (kind) {
            case AggregateKind::Count:
                return a.counted;
            case AggregateKind::Sum:
                return a.sum;
            case AggregateKind::Avg:
                return a.values ? QVariant(a.sum / double(a.values)) : QVariant();
            case AggregateKind::Min:
                return a.values ? QVariant(a.min) : QVariant();
            case AggregateKind::Max:
                return a.values ? QVariant(a.max) : QVariant();
        }
        return {};
    }

    // A row printed by a data band counts in every running total over its dataset.
    void accumulate(const QString& lowerName, db::Dataset* ds, int row) {
        // Call this after ensureSpace and before put. Earlier, a page break would clear the row
        // from the page total or credit it to the page before; later, totals read in between would
        // lack the row.
        for (size_t i = 0; i < terms_.size(); ++i) {
            const Term& t = terms_[i];
            if (t.dataset != lowerName)
                continue;
            addRow(slot(reportAcc_, i), t, ds, row);
            addRow(slot(pageAcc_, i), t, ds, row);
            for (auto& g : groupAcc_) addRow(slot(g, i), t, ds, row);
        }
    }

    // Grows the vector on demand. That is why a total can be reset with a plain clear(): the next
    // access finds a new, zeroed accumulator.
    static Accumulator& slot(std::vector<Accumulator>& v, size_t i) {
        if (v.size() <= i)
            v.resize(i + 1);
        return v[i];
    }

    // Answers a term for the band being printed. Footers and the summary read their running
    // totals; the other bands use Direct and go over the dataset itself. A missing or closed
    // dataset gives the result of no rows, such as 0 for a sum.
    QVariant aggregate(int termIndex, Scope scope) {
        const Term& t = terms_[size_t(termIndex)];
        switch (scope.kind) {
            case ScopeKind::Report:
                return resultOf(slot(reportAcc_, size_t(termIndex)), t.kind);
            case ScopeKind::Page:
                return resultOf(slot(pageAcc_, size_t(termIndex)), t.kind);
            case ScopeKind::Group:
                return resultOf(slot(groupAcc_[size_t(scope.group)], size_t(termIndex)), t.kind);
            case ScopeKind::Direct:
                break;
        }
        db::Dataset* ds = datasetOf(t.dataset);
        if (!ds || !ds->active())
            return resultOf(Accumulator{}, t.kind);
        // Over all rows: kept until the rows of a detail change.
        const auto cached = direct_.constFind(termIndex);
        // A cached total holds only for the epoch it was computed in. Raising epoch_ outdates all
        // of them at once, without clearing the hash.
        if (cached != direct_.constEnd() && cached->first == epoch_)
            return cached->second;
        Accumulator a;
        for (int row : rowsOf(t.dataset, ds)) addRow(a, t, ds, row);
        const QVariant v = resultOf(a, t.kind);
        direct_.insert(termIndex, {epoch_, v});
        return v;
    }

    // Joins the parts of a text into one string. The parts and terms vectors run in parallel, and
    // terms[i] is a valid index only where the part is an aggregate. Group conditions are
    // evaluated here too, with forBarcode set.
    QString evaluate(const std::vector<Expr>& parts, const std::vector<int>& terms, const QString& format,
                     Scope scope, int line, bool forBarcode) {
        QString s;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Expr& e = parts[i];
            switch (e.kind) {
                case ExprKind::Literal:
                    s += e.text;
                    break;
                case ExprKind::Field:
                    s += formatValue(fieldValue(e.ref), format);
                    break;
                case ExprKind::Aggregate:
                    // A count is a whole number whatever decimals the object shows.
                    s += formatValue(aggregate(terms[i], scope),
                                     e.aggregate == AggregateKind::Count ? QString() : format);
                    break;
                case ExprKind::Caption:
                    // Rebuilds the quoted form under which the dictionary stores a caption, such
                    // as rdMain."BillNO". A name that isn't there adds nothing to the text.
                    s += report_.dictionary.value(e.ref.dataset + QStringLiteral(".\"") + e.ref.field +
                                                  QLatin1Char('"'));
                    break;
                case ExprKind::Page:
                    // newPage appends the page before it puts any band, so the number of pages so
                    // far is the current page's number, starting at 1.
                    s += QString::number(out_.pages.size());
                    break;
                case ExprKind::TotalPages:
                    // The mark is replaced only in text items after rendering. In a barcode it
                    // would already have been encoded into the bars, so there it is left out.
                    if (!forBarcode)
                        s += kTotalPagesMark;
                    break;
                case ExprKind::Line:
                    s += QString::number(line);
                    break;
                case ExprKind::Date:
                    s += QDate::currentDate().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd")
                                                                        : format);
                    break;
                case ExprKind::Time:
                    s +=
                        QTime::currentTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
                    break;
                case ExprKind::Variable:
                    s += report_.dictionary.value(e.text);
                    break;
            }
        }
        return s;
    }

    // The lowest position that data bands may reach. A page 297 mm high with a 10 mm bottom margin
    // and 15 mm of page footers gives 272.
    double contentBottom() const { return out_.page.pageHeight() - out_.page.bottom - footerHeight_; }

    void newPage(bool first) {
        // The old page's footers must print before the new page is added and pageAcc_ is cleared:
        // put() writes to the last page, and the footers show the page's totals.
        if (!first)
            finishPage();
        out_.pages.emplace_back();
        y_ = out_.page.top;
        pageAcc_.clear();
        if (first)
            for (const ParsedBand& b : bands_)
                if (b.band->type == BandType::ReportTitle)
                    put(b, Scope{}, 0);
        for (const ParsedBand& b : bands_)
            if (b.band->type == BandType::PageHeader)
                put(b, Scope{}, 0);
        for (const ParsedBand& b : bands_)
            if (b.band->type == BandType::ColumnHeader)
                put(b, Scope{}, 0);
        // Set after the headers, because put() resets the flag. Fresh thus means that nothing but
        // titles and headers is on the page yet.
        pageFresh_ = true;
    }

    // Page footers stack from a fixed position upon the bottom margin, however far the data got.
    // They use put() and not place(), because they lie below contentBottom() and a space check
    // there would ask for another page.
    void finishPage() {
        double y = contentBottom();
        for (const ParsedBand& b : bands_)
            if (b.band->type == BandType::PageFooter) {
                y_ = y;
                put(b, Scope{ScopeKind::Page, 0}, 0);
                y += b.band->height;
            }
    }

    // A band that does not fit starts a new page; one taller than a whole page prints anyway.
    void ensureSpace(double height) {
        // The small tolerance absorbs rounding from adding up heights, so a band that exactly
        // fills the page stays on it. On a fresh page no break is made, since a new page would
        // offer no more room and this one would be left without data.
        if (y_ + height > contentBottom() + 1e-6 && !pageFresh_)
            newPage(false);
    }

    // For bands that add nothing to the totals. Data bands call ensureSpace and put separately,
    // with accumulate between them.
    void place(const ParsedBand& b, Scope scope, int line) {
        ensureSpace(b.band->height);
        put(b, scope, line);
    }

    // Prints a band at y_ without checking for space. Object positions are relative to the band
    // and the left margin. The page reference stays valid because nothing called from here adds a
    // page.
    void put(const ParsedBand& b, Scope scope, int line) {
        const double top = y_;
        const double left = out_.page.left;
        RenderedPage& page = out_.pages.back();
        for (const ParsedObject& po : b.objects) {
            const ReportObject& o = *po.object;
            const QRectF box(left + o.x, top + o.y, o.width, o.height);
            switch (o.type) {
                case ObjectType::Text:
                    emitText(page, po, box, evaluate(po.parts, po.terms, o.format, scope, line, false));
                    break;
                case ObjectType::Line: {
                    RenderItem it;
                    it.kind = RenderItem::Kind::Line;
                    it.rect = box;
                    it.lineWidth = o.lineWidth;
                    it.color = po.color;
                    page.items.push_back(std::move(it));
                    break;
                }
                case ObjectType::Frame:
                    // The fill is added before the outline, so the lines follow it in the page's
                    // list of items.
                    fill(page, box, po.background);
                    borders(page, box, QStringLiteral("ltrb"), o.lineWidth, po.color);
                    break;
                case ObjectType::Picture:
                    emitPicture(page, po, box);
                    break;
                case ObjectType::Barcode:
                    emitBarcode(page, po, box, evaluate(po.parts, po.terms, QString(), scope, line, true));
                    break;
            }
        }
        // The position advances by the band's own height, even if an object reaches below it; such
        // an object shares its space with the next band.
        y_ = top + b.band->height;
        pageFresh_ = false;
    }

    static void fill(RenderedPage& page, const QRectF& box, const QColor& color) {
        if (!color.isValid())
            return;
        RenderItem it;
        it.kind = RenderItem::Kind::Fill;
        it.rect = box;
        it.color = color;
        page.items.push_back(std::move(it));
    }

    // Adds one line for each side named by its letter, in whatever order the letters come: "tb"
    // gives a top and a bottom line. The rectangle of such a line has no width or no height.
    static void borders(RenderedPage& page, const QRectF& box, const QString& sides, double width,
                        const QColor& color) {
        auto line = [&](QPointF a, QPointF b) {
            RenderItem it;
            it.kind = RenderItem::Kind::Line;
            it.rect = QRectF(a, b);
            it.lineWidth = width;
            it.color = color;
            page.items.push_back(std::move(it));
        };
        if (sides.contains(QLatin1Char('l')))
            line(box.topLeft(), box.bottomLeft());
        if (sides.contains(QLatin1Char('t')))
            line(box.topLeft(), box.topRight());
        if (sides.contains(QLatin1Char('r')))
            line(box.topRight(), box.bottomRight());
        if (sides.contains(QLatin1Char('b')))
            line(box.bottomLeft(), box.bottomRight());
    }

    void emitText(RenderedPage& page, const ParsedObject& po, const QRectF& box, const QString& text) {
        fill(page, box, po.background);
        if (!text.isEmpty()) {
            RenderItem it;
            it.kind = RenderItem::Kind::Text;
            it.rect = box.adjusted(kTextInset, 0, -kTextInset, 0);
            it.text = text;
            it.font = po.font;
            it.flags = po.flags;
            it.color = po.color;
            // The item is remembered by page and item index and not by pointer, since both vectors
            // still grow and may move their elements. Taken before the push, the item count is the
            // index this item is about to get.
            if (text.contains(kTotalPagesMark))
                totalPageItems_.emplace_back(out_.pages.size() - 1, page.items.size());
            page.items.push_back(std::move(it));
        }
        // The frame doesn't depend on the text, so an empty cell keeps its borders and a grid
        // stays closed.
        if (!po.object->frame.isEmpty())
            borders(page, box, po.object->frame, po.object->lineWidth, po.color);
    }

    // A field in the object's text takes precedence over its file; with several fields, the last
    // one is used. If that field is null, no image prints and the file isn't tried either, but the
    // frame is still drawn.
    void emitPicture(RenderedPage& page, const ParsedObject& po, const QRectF& box) {
        QImage image;
        const Expr* field = nullptr;
        for (const Expr& e : po.parts)
            if (e.kind == ExprKind::Field)
                field = &e;
        if (field) {
            const QVariant v = fieldValue(field->ref);
            if (!v.isNull())
                image = decodePicture(v.toByteArray());
        } else if (!po.object->file.isEmpty()) {
            // A relative path starts from the template's folder. When that folder is unknown, the
            // path is used as given.
            const QString path = QDir::isAbsolutePath(po.object->file) || baseDir_.isEmpty()
                                     ? po.object->file
                                     : QDir(baseDir_).filePath(po.object->file);
            // Failed reads are cached as null images too, so a missing file is tried once per
            // render and not again for each row.
            auto it = pictures_.find(path);
            if (it == pictures_.end())
                it = pictures_.insert(path, readPictureFile(path));
            image = *it;
        }
        if (!image.isNull()) {
            RenderItem it;
            it.kind = RenderItem::Kind::Image;
            it.rect = box;
            it.image = image;
            it.keepAspect = po.object->keepAspect;
            page.items.push_back(std::move(it));
        }
        if (!po.object->frame.isEmpty())
            borders(page, box, po.object->frame, po.object->lineWidth, po.color);
    }

    // Scales the encoded symbol to the object's box. Empty data prints nothing, while data that
    // can't be encoded prints the error text in red in the box, so the failure shows on the page.
    void emitBarcode(RenderedPage& page, const ParsedObject& po, const QRectF& box, const QString& data) {
        if (data.isEmpty())
            return;
        const ReportObject& o = *po.object;
        const BarcodeShape shape = encodeBarcode(o.symbology, data);
        if (!shape.error.isEmpty() || shape.size.isEmpty()) {
            RenderItem it;
            it.kind = RenderItem::Kind::Text;
            it.rect = box;
            it.text = shape.error;
            it.font = po.font;
            it.flags = Qt::AlignCenter | Qt::TextWordWrap;
            it.color = Qt::red;
            page.items.push_back(std::move(it));
            return;
        }
        // Turns the font size from points to mm, at 72 points to 25.4 mm, and adds a quarter: 8 pt
        // takes about 3.5 mm off the height of the bars. Two-dimensional symbols get no text line.
        const double textHeight = o.showText && !shape.twoDimensional ? o.font.size * 25.4 / 72 * 1.25 : 0;
        // The bars keep at least 1 mm, even when the text would take the whole box; a negative
        // height would turn them upside down.
        QRectF area(box.x(), box.y(), box.width(), qMax(1.0, box.height() - textHeight));
        double sx = area.width() / shape.size.width();
        double sy = area.height() / shape.size.height();
        if (shape.twoDimensional) {
            // A two-dimensional symbol needs the same scale both ways to keep its cells square.
            // One of 20 by 20 units in a 40 by 30 mm box has scales of 2 and 1.5, so it takes 1.5,
            // becomes 30 by 30 mm and is moved 5 mm right to be centred.
            sx = sy = std::min(sx, sy);
            area = QRectF(area.x() + (area.width() - shape.size.width() * sx) / 2, area.y(),
                          shape.size.width() * sx, shape.size.height() * sy);
        }
        RenderItem bars;
        bars.kind = RenderItem::Kind::Bars;
        bars.rect = area;
        bars.color = po.color;
        bars.bars.reserve(shape.bars.size());
        for (const QRectF& r : shape.bars)
            bars.bars.emplace_back(area.x() + r.x() * sx, area.y() + r.y() * sy, r.width() * sx,
                                   r.height() * sy);
        page.items.push_back(std::move(bars));
        if (textHeight > 0) {
            RenderItem text;
            text.kind = RenderItem::Kind::Text;
            text.rect = QRectF(box.x(), area.bottom(), box.width(), textHeight);
            text.text = data;
            text.font = po.font;
            text.flags = Qt::AlignHCenter | Qt::AlignVCenter;
            text.color = po.color;
            page.items.push_back(std::move(text));
        }
    }

    // Runs once all pages exist. Each occurrence of the mark in a text is replaced, so "1/"
    // followed by the mark becomes "1/7" in a report of seven pages.
    void patchTotalPages() {
        const QString total = QString::number(out_.pages.size());
        for (const auto& [p, i] : totalPageItems_) {
            QString& text = out_.pages[p].items[i].text;
            text.replace(kTotalPagesMark, total);
        }
    }

    // Puts cursors back and lets views follow again, however rendering ends.
    struct CursorGuard {
        // Datasets are restored in the order they were held. The master comes first, because
        // moving it back can change the rows of a detail that follows it; the detail's own row is
        // set after that. The QPointer turns null if a dataset is destroyed meanwhile.
        std::vector<std::pair<QPointer<db::Dataset>, int>> held;
        ~CursorGuard() {
            for (auto& [ds, row] : held) {
                if (!ds)
                    continue;
                // An exception that left this destructor would end the program, so it is caught
                // here. The controls are enabled again whether or not the move worked.
                try {
                    if (row >= 0 && ds->active() && row < ds->recordCount() && ds->recNo() != row)
                        ds->setRecNo(row);
                } catch (...) {
                    // a handler refusing the move back leaves the cursor where printing ended
                }
                ds->enableControls();
            }
        }
        void hold(db::Dataset* ds) {
            // A dataset used by several bands is held once, which keeps one disableControls paired
            // with one enableControls and keeps the first row recorded.
            for (const auto& h : held)
                if (h.first == ds)
                    return;
            ds->disableControls();
            held.emplace_back(ds, ds->recNo());
        }
    };

    // Picks the detail rows that print under a master row. Without both link fields, or without a
    // master, these are all rows the detail has now. Otherwise the link values are compared as
    // trimmed text, with case: 12 matches " 12 " but not "12.0", and a null key matches null or
    // blank ones. A link field that doesn't exist gives no rows.
    std::vector<int> detailRows(const ParsedBand& d, db::Dataset* detail, db::Dataset* master,
                                int masterRow) {
        std::vector<int> rows;
        if (!detail || !detail->active())
            return rows;
        const QString& link = d.band->linkField;
        const QString& masterField = d.band->masterField;
        if (link.isEmpty() || masterField.isEmpty() || !master) {
            rows.resize(size_t(detail->recordCount()));
            for (int i = 0; i < detail->recordCount(); ++i) rows[size_t(i)] = i;
            return rows;
        }
        const int lc = detail->fieldIndex(link);
        const int mc = master->fieldIndex(masterField);
        if (lc < 0 || mc < 0)
            return rows;
        const QString key = master->cell(masterRow, mc).toString().trimmed();
        for (int i = 0; i < detail->recordCount(); ++i)
            if (detail->cell(i, lc).toString().trimmed() == key)
                rows.push_back(i);
        return rows;
    }

    // Prints the detail bands one after another under the current master row, with line numbers
    // starting at 1 for each band. A missing or closed dataset has no rows, so the loop never
    // touches its null pointer.
    void renderDetails(db::Dataset* master, int masterRow) {
        for (const ParsedBand* d : details_) {
            db::Dataset* detail = datasetOf(d->dataset);
            const std::vector<int> rows = detailRows(*d, detail, master, masterRow);
            const bool linked = !d->band->linkField.isEmpty() && !d->band->masterField.isEmpty();
            // The filter must be in place and the epoch raised before the first row prints, or
            // totals in the band would cover other rows than the ones listed.
            if (linked)
                filtered_.insert(d->dataset, rows);
            ++epoch_;
            int line = 0;
            for (int row : rows) {
                rows_.insert(d->dataset, row);
                ensureSpace(d->band->height);
                accumulate(d->dataset, detail, row);
                put(*d, Scope{}, ++line);
            }
            // With these entries gone, later lookups of this dataset see its cursor and all its
            // rows again.
            rows_.remove(d->dataset);
            filtered_.remove(d->dataset);
        }
    }

    // Evaluates each header's condition for the row set in rows_, which must be set before the
    // call. The keys are plain text, and a change in one starts a new group.
    std::vector<QString> groupKeys() {
        std::vector<QString> keys;
        for (const ParsedBand* h : groupHeaders_)
            keys.push_back(evaluate(h->condition, h->conditionTerms, QString(), Scope{}, 0, true));
        return keys;
    }

    void closeGroups(size_t from) {
        // Closes the inner groups before the outer ones: with three levels and from = 1, footer 2
        // prints and then footer 1. Testing before the decrement lets the unsigned index stop
        // properly at 0.
        for (size_t i = groupHeaders_.size(); i-- > from;)
            if (groupFooters_[i])
                place(*groupFooters_[i], Scope{ScopeKind::Group, int(i)}, 0);
    }

    void renderMaster() {
        db::Dataset* ds = datasetOf(master_->dataset);
        if (master_->dataset.isEmpty()) {
            place(*master_, Scope{}, 1);
            renderDetails(nullptr, 0);
            return;
        }
        if (!ds || !ds->active())
            return;
        // A detail without link fields has the right rows only while its master's cursor is on the
        // row being printed, so the cursor has to move along. Linked details are matched by value
        // and don't need this.
        bool follow = false;  // some detail band follows the master's cursor
        for (const ParsedBand* d : details_)
            if (d->band->linkField.isEmpty() || d->band->masterField.isEmpty())
                follow = true;
        bool scroll = follow && !ds->editing();
        for (const ParsedBand* d : details_)
            if (db::Dataset* detail = datasetOf(d->dataset); detail && detail->editing())
                scroll = false;  // a detail following its master drops its edit when the master moves
        // Declared before the first setRecNo, so the cursors are put back on every way out,
        // exceptions included. All rows are recorded before the master moves, because the move may
        // shift the details.
        CursorGuard guard;
        if (scroll) {
            guard.hold(ds);
            for (const ParsedBand* d : details_)
                if (db::Dataset* detail = datasetOf(d->dataset))
                    guard.hold(detail);
        }
        std::vector<QString> keys;
        bool open = false;
        int previous = -1;
        const int count = ds->recordCount();
        for (int row = 0; row < count; ++row) {
            if (scroll)
                ds->setRecNo(row);
            // Must come before groupKeys, which reads the fields of this row.
            rows_.insert(master_->dataset, row);
            if (!groupHeaders_.empty()) {
                const std::vector<QString> now = groupKeys();
                size_t level = 0;
                if (open) {
                    // Finds the outermost group whose key changed; all groups inside it end as
                    // well. From (A, 1) to (B, 1) the level is 0, so both groups close although
                    // the second key is the same; from (A, 1) to (A, 2) only the inner one does.
                    // The first row opens all levels.
                    level = now.size();
                    for (size_t i = 0; i < now.size(); ++i)
                        if (now[i] != keys[i]) {
                            level = i;
                            break;
                        }
                    if (level < now.size()) {
                        // Footers show the group's last row.
                        rows_.insert(master_->dataset, previous);
                        closeGroups(level);
                        rows_.insert(master_->dataset, row);
                    }
                }
                for (size_t i = level; i < now.size(); ++i) {
                    // The totals are reset only after the old footers have printed them, and
                    // before this row is accumulated into the new group.
                    groupAcc_[i].clear();
                    place(*groupHeaders_[i], Scope{}, 0);
                }
                keys = now;
                open = true;
            }
            // Keep this order: the page break comes first, so the row counts on the page it prints
            // on, and the epoch is raised before put() so that totals in the band are computed
            // anew for this row.
            ensureSpace(master_->band->height);
            accumulate(master_->dataset, ds, row);
            ++epoch_;
            put(*master_, Scope{}, row + 1);
            // When details need the cursor but it must not move because of an open edit, they
            // print only under the row the cursor is on. Under other rows they would show the
            // wrong records.
            if (scroll || ds->recNo() == row || !follow)
                renderDetails(ds, row);
            previous = row;
        }
        // The last groups have no following row to close them. With an empty dataset none was
        // opened, so neither headers nor footers print.
        if (open) {
            rows_.insert(master_->dataset, previous);
            closeGroups(0);
        }
        rows_.remove(master_->dataset);
    }

    // Prints a further master band as a plain list, without groups or details and without moving
    // the cursor. Its rows still count in the report and page totals.
    void renderPlainMaster(const ParsedBand& b) {
        db::Dataset* ds = datasetOf(b.dataset);
        if (b.dataset.isEmpty()) {
            place(b, Scope{}, 1);
            return;
        }
        if (!ds || !ds->active())
            return;
        for (int row = 0; row < ds->recordCount(); ++row) {
            rows_.insert(b.dataset, row);
            ensureSpace(b.band->height);
            accumulate(b.dataset, ds, row);
            put(b, Scope{}, row + 1);
        }
        rows_.remove(b.dataset);
    }

    const Report& report_;
    RenderedReport out_;
    QString baseDir_;
    std::vector<ParsedBand> bands_;
    const ParsedBand* master_ = nullptr;
    // These point into bands_. groupHeaders_, groupFooters_ and groupAcc_ share one index, the
    // group level, with 0 the outermost.
    std::vector<const ParsedBand*> moreMasters_, details_, groupHeaders_, groupFooters_;
    double footerHeight_ = 0;
    // Where the next band goes, in mm from the top edge of the page.
    double y_ = 0;
    bool pageFresh_ = false;

    QHash<QString, int> rows_;  // current row of a dataset being printed, by lower-case name
    // Rows of the linked detail being printed, by lower-case dataset name; the lookup takes the
    // name as it is, so callers must lower it first.
    QHash<QString, std::vector<int>> filtered_;
    std::vector<Term> terms_;
    QHash<QString, int> termIndex_;
    // Both are indexed by term. The report totals are never reset, the page totals with each new
    // page.
    std::vector<Accumulator> reportAcc_, pageAcc_;
    std::vector<std::vector<Accumulator>> groupAcc_;
    // Direct totals by term, each with the epoch it was computed in.
    QHash<int, std::pair<qint64, QVariant>> direct_;
    qint64 epoch_ = 0;
    QHash<QString, QImage> pictures_;
    std::vector<std::pair<size_t, size_t>> totalPageItems_;
};

}  // namespace

void Report::loadTemplate(const QString& path) {
    // The path is stored only once the template has been read, so if reading throws, the earlier
    // path stays. Relative picture files are looked up from its folder.
    reportTemplate = ReportTemplate::fromFile(path);
    templatePath = path;
}

void Report::loadTemplateBytes(const QByteArray& json) {
    reportTemplate = ReportTemplate::fromJson(json);
}

// Names are matched without case, and a replaced dataset keeps the first spelling of its name.
// Passing null removes the entry, or does nothing if the name is unknown.
void Report::setDataset(const QString& name, db::Dataset* dataset) {
    for (auto it = datasets_.begin(); it != datasets_.end(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            if (dataset)
                it->second = dataset;
            else
                datasets_.erase(it);
            // Returning at once also matters after erase(), which leaves the iterator invalid for
            // another step of the loop.
            return;
        }
    if (dataset)
        datasets_.emplace_back(name, dataset);
}

// Gives null for an unknown name, so callers have to test the result.
db::Dataset* Report::dataset(const QString& name) const {
    for (const auto& [n, ds] : datasets_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return ds.data();
    return nullptr;
}

QStringList Report::datasetNames() const {
    QStringList names;
    for (const auto& [n, ds] : datasets_)
        if (ds)
            names << n;
    return names;
}

RenderedReport Report::render() const {
    return Renderer(*this, reportTemplate).run();
}

RenderedReport Report::render(const PageSettings& page) const {
    // Only a copy gets the other page settings, so the report's template stays as it was. The copy
    // must live until run() returns, because the parsed bands point into it.
    ReportTemplate t = reportTemplate;
    t.page = page;
    return Renderer(*this, t).run();
}

}  // namespace torva::report
