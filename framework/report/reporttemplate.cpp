/*
 * Converts report templates to JSON and back, and keeps the tables that tie band and object types
 * to their stored names and displayed captions. Reading runs from the outside in: format and
 * version, page, bands, then the objects of each band, with a Reader checking the kind and range
 * of the values. A refusal throws through all these levels, so a caller gets a whole template or
 * none. Writing mirrors reading, so a key changed on one side must be changed on the other.
 */
#include "framework/report/reporttemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

namespace torva::report {

namespace {

// Written by toJson and demanded by fromJson, so changing it would make all templates saved before
// unreadable.
constexpr char16_t kFormat[] = u"torva-report";

// The name is what template files store, so it must stay fixed once files use it. The caption is
// only for display and can change freely.
struct BandName {
    BandType type;
    const char16_t* name;
    const char16_t* caption;
};
// The row order is also the order allBandTypes returns. A band type without a row would be written
// with an empty type name, which fromJson then refuses.
const BandName kBands[] = {
    {BandType::ReportTitle, u"reportTitle", u"报表标题"}, {BandType::PageHeader, u"pageHeader", u"页眉"},
    {BandType::ColumnHeader, u"columnHeader", u"栏头"},   {BandType::GroupHeader, u"groupHeader", u"分组头"},
    {BandType::MasterData, u"masterData", u"主项数据"},   {BandType::DetailData, u"detailData", u"明细数据"},
    {BandType::GroupFooter, u"groupFooter", u"分组尾"},   {BandType::Summary, u"summary", u"报表合计"},
    {BandType::PageFooter, u"pageFooter", u"页脚"},
};

// As with the bands, the name is part of the file format and the caption is not.
struct ObjectName {
    ObjectType type;
    const char16_t* name;
    const char16_t* caption;
};
// A new object type needs a row here before readObject can accept it.
const ObjectName kObjects[] = {
    {ObjectType::Text, u"text", u"文本"},       {ObjectType::Line, u"line", u"线条"},
    {ObjectType::Frame, u"frame", u"方框"},     {ObjectType::Picture, u"picture", u"图片"},
    {ObjectType::Barcode, u"barcode", u"条码"},
};

// Sizes are in millimetres for the sheet standing upright. Landscape is not stored here;
// PageSettings swaps the sides, so A4 lying down comes out as 297 by 210.
struct Paper {
    const char16_t* name;
    double width, height;
};
// "Custom" has no row, which is why applyPaper returns false for it and leaves the sizes alone.
const Paper kPapers[] = {
    {u"A3", 297, 420}, {u"A4", 210, 297}, {u"A5", 148, 210}, {u"B5", 176, 250}, {u"Letter", 215.9, 279.4}};

// The list must contain the default symbology of ReportObject, because oneOf checks the fallback
// too and would otherwise refuse objects that name none.
const QStringList& symbologies() {
    static const QStringList names{QStringLiteral("code128"),    QStringLiteral("code39"),
                                   QStringLiteral("ean13"),      QStringLiteral("qrcode"),
                                   QStringLiteral("datamatrix"), QStringLiteral("pdf417")};
    return names;
}

// Since this never returns, callers can use a value right after the check that guards it, such as
// dereferencing an optional, without an else branch.
[[noreturn]] void refuse(const QString& why) {
    throw TemplateError(QStringLiteral("报表模板无效：") + why);
}

// Reads the members of one JSON object, refusing values of the wrong kind or range.
class Reader {
public:
    // The second argument names the place in the template and begins each message, so a user can
    // tell which band or object was refused.
    Reader(QJsonObject o, QString where) : o_(std::move(o)), where_(std::move(where)) {}

    // A missing key gives the fallback, which is not checked against the range. Both limits are
    // allowed: with 0 to 5000, the values 0 and 5000 pass and -1 is refused. An explicit JSON null
    // is not the same as a missing key and is refused as not being a number.
    double number(const char* key, double fallback, double min, double max) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < min || v.toDouble() > max)
            refuse(where_ + QStringLiteral("的 ") + QLatin1String(key) + QStringLiteral(" 不是 ") +
                   QString::number(min) + QStringLiteral(" 到 ") + QString::number(max) +
                   QStringLiteral(" 之间的数"));
        return v.toDouble();
    }
    QString text(const char* key, const QString& fallback = {}) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            refuse(where_ + QStringLiteral("的 ") + QLatin1String(key) + QStringLiteral(" 不是文本"));
        return v.toString();
    }
    // The comparison is case-sensitive, so "Left" is refused where "left" is allowed. The fallback
    // goes through the same check and must therefore be in the list.
    QString oneOf(const char* key, const QString& fallback, const QStringList& allowed) const {
        const QString v = text(key, fallback);
        if (!allowed.contains(v))
            refuse(where_ + QStringLiteral("的 ") + QLatin1String(key) + QStringLiteral(" 不能是“") + v +
                   QStringLiteral("”"));
        return v;
    }
    // Only JSON true and false pass; 0, 1 and "true" are refused.
    bool flag(const char* key, bool fallback) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            refuse(where_ + QStringLiteral("的 ") + QLatin1String(key) + QStringLiteral(" 不是是否值"));
        return v.toBool();
    }
    // A missing list counts as empty, so a template without bands, or a band without objects, is
    // valid. The elements are not checked here; the caller has to test each one.
    QJsonArray array(const char* key) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            refuse(where_ + QStringLiteral("的 ") + QLatin1String(key) + QStringLiteral(" 不是列表"));
        return v.toArray();
    }
    // A missing object comes back empty, and a Reader built on it then yields the fallback for
    // each key. That is how a template may leave out its page or an object its font.
    QJsonObject object(const char* key) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            refuse(where_ + QStringLiteral("的 ") + QLatin1String(key) + QStringLiteral(" 不是对象"));
        return v.toObject();
    }

private:
    // Held by value, so a Reader can be built directly on the temporary that object() returns.
    QJsonObject o_;
    QString where_;
};

constexpr double kMaxLength = 5000;  // mm; far beyond any paper, yet keeps arithmetic sane

// Reads the same members whatever the object's type, so a line may carry a font or a symbology,
// and these are checked as well. Members absent from the JSON keep the defaults of ReportObject,
// which are mostly passed as fallbacks. Keys not asked for here are ignored.
ReportObject readObject(const QJsonValue& value, const QString& where) {
    if (!value.isObject())
        refuse(where + QStringLiteral("不是对象"));
    const QJsonObject o = value.toObject();
    const Reader r(o, where);
    ReportObject obj;
    const QString type = r.text("type");
    // A missing type reads as empty text, matches no row of the table and is refused like an
    // unknown one.
    const auto t = objectTypeFromName(type);
    if (!t)
        refuse(where + QStringLiteral("的类型“") + type + QStringLiteral("”未知"));
    obj.type = *t;
    obj.name = r.text("name");
    obj.x = r.number("x", 0, 0, kMaxLength);
    obj.y = r.number("y", 0, 0, kMaxLength);
    obj.width = r.number("width", obj.width, 0, kMaxLength);
    obj.height = r.number("height", obj.height, 0, kMaxLength);
    obj.text = r.text("text");
    obj.format = r.text("format");
    // The font is an object of its own, so it gets its own Reader and its messages name the font
    // as the place.
    const Reader f(r.object("font"), where + QStringLiteral("的字体"));
    obj.font.family = f.text("family");
    obj.font.size = f.number("size", obj.font.size, 1, 400);
    obj.font.bold = f.flag("bold", false);
    obj.font.italic = f.flag("italic", false);
    obj.font.underline = f.flag("underline", false);
    obj.align = r.oneOf("align", obj.align,
                        {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
    obj.valign = r.oneOf("valign", obj.valign,
                         {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")});
    obj.wordWrap = r.flag("wordWrap", false);
    obj.frame = r.text("frame");
    // Order and repetition do not matter: "lt" and "tl" both pass, "lx" is refused, and empty text
    // means no borders.
    for (QChar c : obj.frame)
        if (!QStringLiteral("ltrb").contains(c))
            refuse(where + QStringLiteral("的边框只能由 l、t、r、b 组成"));
    obj.lineWidth = r.number("lineWidth", obj.lineWidth, 0, 20);
    obj.color = r.text("color", obj.color);
    obj.background = r.text("background");
    obj.file = r.text("file");
    obj.keepAspect = r.flag("keepAspect", true);
    obj.symbology = r.oneOf("symbology", obj.symbology, symbologies());
    obj.showText = r.flag("showText", true);
    return obj;
}

// Writes each member even when it equals its default. A saved template therefore keeps its look if
// a default in ReportObject changes later. The keys must match those in readObject, since a
// misspelt one would be ignored on reading and silently replaced by the fallback.
QJsonObject writeObject(const ReportObject& o) {
    return QJsonObject{
        {QStringLiteral("type"), objectTypeName(o.type)},
        {QStringLiteral("name"), o.name},
        {QStringLiteral("x"), o.x},
        {QStringLiteral("y"), o.y},
        {QStringLiteral("width"), o.width},
        {QStringLiteral("height"), o.height},
        {QStringLiteral("text"), o.text},
        {QStringLiteral("format"), o.format},
        {QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), o.font.family},
                                             {QStringLiteral("size"), o.font.size},
                                             {QStringLiteral("bold"), o.font.bold},
                                             {QStringLiteral("italic"), o.font.italic},
                                             {QStringLiteral("underline"), o.font.underline}}},
        {QStringLiteral("align"), o.align},
        {QStringLiteral("valign"), o.valign},
        {QStringLiteral("wordWrap"), o.wordWrap},
        {QStringLiteral("frame"), o.frame},
        {QStringLiteral("lineWidth"), o.lineWidth},
        {QStringLiteral("color"), o.color},
        {QStringLiteral("background"), o.background},
        {QStringLiteral("file"), o.file},
        {QStringLiteral("keepAspect"), o.keepAspect},
        {QStringLiteral("symbology"), o.symbology},
        {QStringLiteral("showText"), o.showText},
    };
}

}  // namespace

// Gives empty text for a type that has no row in the table.
QString bandTypeName(BandType type) {
    for (const BandName& b : kBands)
        if (b.type == type)
            return QString::fromUtf16(b.name);
    return {};
}

// The match is exact, including case. Returning nullopt instead of throwing leaves the refusal to
// fromJson, which knows the number of the band and can name it.
std::optional<BandType> bandTypeFromName(const QString& name) {
    for (const BandName& b : kBands)
        if (name == QString::fromUtf16(b.name))
            return b.type;
    return std::nullopt;
}

QString bandCaption(BandType type) {
    for (const BandName& b : kBands)
        if (b.type == type)
            return QString::fromUtf16(b.caption);
    return {};
}

// Built from the table on the first call and kept for the life of the program, so callers may hold
// on to the reference.
const std::vector<BandType>& allBandTypes() {
    static const std::vector<BandType> types = [] {
        std::vector<BandType> v;
        for (const BandName& b : kBands) v.push_back(b.type);
        return v;
    }();
    return types;
}

QString objectTypeName(ObjectType type) {
    for (const ObjectName& o : kObjects)
        if (o.type == type)
            return QString::fromUtf16(o.name);
    return {};
}

// The counterpart of objectTypeName, matching case exactly; readObject turns nullopt into a
// refusal.
std::optional<ObjectType> objectTypeFromName(const QString& name) {
    for (const ObjectName& o : kObjects)
        if (name == QString::fromUtf16(o.name))
            return o.type;
    return std::nullopt;
}

QString objectCaption(ObjectType type) {
    for (const ObjectName& o : kObjects)
        if (o.type == type)
            return QString::fromUtf16(o.caption);
    return {};
}

// Ignores case but stores the table's spelling: "a4" sets paper to "A4", width to 210 and height
// to 297. Orientation and margins stay as they are, so a caller that goes to a smaller sheet must
// see to it that the margins still fit. An unknown name changes nothing.
bool PageSettings::applyPaper(const QString& name) {
    for (const Paper& p : kPapers)
        if (name.compare(QString::fromUtf16(p.name), Qt::CaseInsensitive) == 0) {
            paper = QString::fromUtf16(p.name);
            width = p.width;
            height = p.height;
            return true;
        }
    return false;
}

// Checks run from the general to the particular, so the message names the broadest thing that is
// wrong. The template is built in a local variable and returned only at the end.
ReportTemplate ReportTemplate::fromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(QStringLiteral("不是报表模板格式（") + error.errorString() + QStringLiteral("，位置 ") +
               QString::number(error.offset) + QStringLiteral("）"));
    if (!doc.isObject())
        refuse(QStringLiteral("不是报表模板格式"));
    const QJsonObject root = doc.object();
    const Reader r(root, QStringLiteral("模板"));
    // Comes before the version check, so that some other JSON file is refused as not being a
    // template and not for lacking a version.
    if (r.text("format") != QString::fromUtf16(kFormat))
        refuse(QStringLiteral("不是报表模板格式"));
    ReportTemplate t;
    const QJsonValue version = root.value(QStringLiteral("version"));
    // Accepts whole numbers from 1 upwards. 1.5 fails the floor comparison, the text "1" is not a
    // number, and 3000000000 does not fit an int, so toInt gives 0 and it is refused too.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toInt() < 1)
        refuse(QStringLiteral("缺少版本号"));
    // Reader ignores keys it is not asked for, so a newer template could otherwise load with parts
    // missing and lose them at the next save.
    if (version.toInt() > kVersion)
        refuse(QStringLiteral("版本 ") + QString::number(version.toInt()) +
               QStringLiteral(" 比本程序新，请先升级程序"));
    t.version = version.toInt();
    t.name = r.text("name");

    const Reader p(r.object("page"), QStringLiteral("页面"));
    // The name is not looked up in the paper table. Width and height come from the file or the
    // defaults, so a template naming "A5" without sizes still gets 210 by 297.
    t.page.paper = p.text("paper", t.page.paper);
    t.page.width = p.number("width", t.page.width, 10, kMaxLength);
    t.page.height = p.number("height", t.page.height, 10, kMaxLength);
    const QString orientation = p.oneOf("orientation", QStringLiteral("portrait"),
                                        {QStringLiteral("portrait"), QStringLiteral("landscape")});
    t.page.landscape = orientation == QLatin1String("landscape");
    t.page.left = p.number("left", t.page.left, 0, kMaxLength);
    t.page.top = p.number("top", t.page.top, 0, kMaxLength);
    t.page.right = p.number("right", t.page.right, 0, kMaxLength);
    t.page.bottom = p.number("bottom", t.page.bottom, 0, kMaxLength);
    // Needs orientation and sizes to be set already, because pageWidth and pageHeight swap the
    // sides for landscape. Margins that use up the sheet exactly are refused as well: on A4 lying
    // down, 297 wide, left 150 and right 147 add up to 297 and fail, while 146 on the right leaves
    // 1 mm and passes.
    if (t.page.left + t.page.right >= t.page.pageWidth() || t.page.top + t.page.bottom >= t.page.pageHeight())
        refuse(QStringLiteral("页边距超出了纸张"));

    const QJsonArray bands = r.array("bands");
    // The order of the list is kept, both for bands and for the objects in them. Positions in
    // messages count from 1, so index 0 is reported as band 1.
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const QString where = QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 个区域");
        if (!bands[i].isObject())
            refuse(where + QStringLiteral("不是对象"));
        const QJsonObject bo = bands[i].toObject();
        const Reader b(bo, where);
        Band band;
        const QString type = b.text("type");
        const auto bt = bandTypeFromName(type);
        if (!bt)
            refuse(where + QStringLiteral("的类型“") + type + QStringLiteral("”未知"));
        band.type = *bt;
        // A band must be at least 0.5 mm high; a height of 0 is refused, although an object inside
        // it may have one.
        band.height = b.number("height", band.height, 0.5, kMaxLength);
        // These four are read as free text. A misspelt dataset or field name does not make the
        // template invalid at this point.
        band.dataset = b.text("dataset");
        band.condition = b.text("condition");
        band.linkField = b.text("linkField");
        band.masterField = b.text("masterField");
        const QJsonArray objects = b.array("objects");
        for (qsizetype k = 0; k < objects.size(); ++k)
            band.objects.push_back(readObject(
                objects[k],
                where + QStringLiteral("第 ") + QString::number(k + 1) + QStringLiteral(" 个对象")));
        t.bands.push_back(std::move(band));
    }
    return t;
}

// A missing file and one that cannot be opened get different messages, which is why existence is
// tested first. Content errors come from fromJson and carry no path.
ReportTemplate ReportTemplate::fromFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw TemplateError(QStringLiteral("报表模板文件不存在：") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("报表模板文件无法读取：") + path);
    return fromJson(file.readAll());
}

// Values are written without a check, so they must lie within the ranges fromJson accepts for the
// result to be readable again. The version is the one the template holds, not kVersion.
// QJsonObject sorts its keys, so the members appear in the file alphabetically and not in the
// order listed here.
QByteArray ReportTemplate::toJson() const {
    QJsonArray bandArray;
    for (const Band& b : bands) {
        QJsonArray objects;
        for (const ReportObject& o : b.objects) objects.append(writeObject(o));
        bandArray.append(QJsonObject{{QStringLiteral("type"), bandTypeName(b.type)},
                                     {QStringLiteral("height"), b.height},
                                     {QStringLiteral("dataset"), b.dataset},
                                     {QStringLiteral("condition"), b.condition},
                                     {QStringLiteral("linkField"), b.linkField},
                                     {QStringLiteral("masterField"), b.masterField},
                                     {QStringLiteral("objects"), objects}});
    }
    const QJsonObject root{
        {QStringLiteral("format"), QString::fromUtf16(kFormat)},
        {QStringLiteral("version"), version},
        {QStringLiteral("name"), name},
        {QStringLiteral("page"),
         QJsonObject{{QStringLiteral("paper"), page.paper},
                     {QStringLiteral("width"), page.width},
                     {QStringLiteral("height"), page.height},
                     {QStringLiteral("orientation"),
                      page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                     {QStringLiteral("left"), page.left},
                     {QStringLiteral("top"), page.top},
                     {QStringLiteral("right"), page.right},
                     {QStringLiteral("bottom"), page.bottom}}},
        {QStringLiteral("bands"), bandArray},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void ReportTemplate::saveToFile(const QString& path) const {
    // Written aside and renamed, so a failed save leaves the old template whole.
    QSaveFile file(path);
    // The steps depend on this order, and each runs only if the one before succeeded. commit()
    // puts the new file in place; when it is not reached, QSaveFile discards what was written. The
    // error is a plain ReportError because the file failed, not the template.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("报表模板无法保存：") + path);
}

}  // namespace torva::report
