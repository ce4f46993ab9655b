/*
 * Holds a flowchart in memory and moves it to and from a JSON text. Loading is strict: each value
 * is checked for type and range as it is read, and the first one that fails throws FlowError, so a
 * caller gets a whole chart or none. Objects are read before connections, because connections
 * refer to objects by id and both ends must exist. Editing helpers keep the same links intact by
 * handing out new ids and by dropping connections together with their objects.
 */
#include "framework/flow/flowchart.h"

#include "framework/platform/jpeg.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace torva::flow {

namespace {

constexpr char kFormat[] = "torva-flowchart";
constexpr int kVersion = 1;

// Bounds of what a chart may hold; anything beyond is taken as a damaged file, not a chart.
constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxPictureBytes = 16 * 1024 * 1024;
constexpr qsizetype kMaxObjects = 5000;
constexpr qsizetype kMaxConnections = 20000;
constexpr qsizetype kMaxText = 2000;
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxSize = 1e5;

struct ShapeInfo {
    Shape shape;
    const char* name;
    const char16_t* caption;
};

// The names are what files contain, so changing one makes existing charts unreadable. The order
// here is the order allShapes() returns.
constexpr ShapeInfo kShapes[] = {{Shape::Rectangle, "rectangle", u"矩形"},
                                 {Shape::RoundRect, "roundRect", u"圆角矩形"},
                                 {Shape::Ellipse, "ellipse", u"椭圆"},
                                 {Shape::Diamond, "diamond", u"菱形"},
                                 {Shape::Parallelogram, "parallelogram", u"平行四边形"},
                                 {Shape::Hexagon, "hexagon", u"六边形"},
                                 {Shape::None, "none", u"无边框"}};

struct ArrowInfo {
    Arrow arrow;
    const char* name;
};

// These names are file format too: save() writes them and readConnection() looks them up.
constexpr ArrowInfo kArrows[] = {
    {Arrow::None, "none"}, {Arrow::End, "end"}, {Arrow::Start, "start"}, {Arrow::Both, "both"}};

[[noreturn]] void bad() {
    throw FlowError(QStringLiteral("流程图数据格式不正确"));
}

// Alpha is dropped; the file holds only the form "#rrggbb".
QString colorText(const QColor& c) {
    return c.name(QColor::HexRgb);
}

QColor readColor(const QJsonValue& v) {
    if (!v.isString())
        bad();
    const QString text = v.toString();
    // QColor would also take names such as "red" and short forms such as "#f00"; the length and
    // the "#" keep the file to the one form colorText() writes.
    if (text.size() != 7 || !text.startsWith(QLatin1Char('#')))
        bad();
    const QColor c = QColor::fromString(text);
    if (!c.isValid())
        bad();
    return c;
}

double readNumber(const QJsonObject& o, const char* key, double low, double high) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing key gives an undefined value, which is not a double, so it fails here as well.
    // Both bounds are inclusive.
    if (!v.isDouble())
        bad();
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < low || d > high)
        bad();
    return d;
}

int readId(const QJsonObject& o, const char* key) {
    // JSON numbers are doubles: 7 passes, 2.5 fails the whole-number test below, and the upper
    // bound keeps the cast within int.
    const double d = readNumber(o, key, 1, 1e9);
    if (d != std::floor(d))
        bad();
    return int(d);
}

// A null image is the sign of failure, for empty or oversized bytes as well as for those that
// can't be decoded; callers must test for it.
QImage decodePicture(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes)
        return {};
    // Bytes with the JPEG signature go to the platform decoder, everything else to the formats Qt
    // can read.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return platform::decodeJpeg(bytes);
    QImage image;
    image.loadFromData(bytes);
    return image;
}

FlowObject readObject(const QJsonValue& value) {
    if (!value.isObject())
        bad();
    const QJsonObject o = value.toObject();
    FlowObject obj;
    obj.id = readId(o, "id");
    const QJsonValue text = o.value(QLatin1String("text"));
    // An empty text is allowed, but the key must be present and hold a string.
    if (!text.isString() || text.toString().size() > kMaxText)
        bad();
    obj.text = text.toString();
    // A missing or non-string shape reads as an empty string, which matches no table entry and is
    // refused below.
    const QString shape = o.value(QLatin1String("shape")).toString();
    const auto* info = std::find_if(std::begin(kShapes), std::end(kShapes),
                                    [&](const ShapeInfo& s) { return shape == QLatin1String(s.name); });
    if (info == std::end(kShapes))
        bad();
    obj.shape = info->shape;
    // Width and height start at 1, so a loaded object always has an area.
    obj.rect = QRectF(readNumber(o, "x", -kMaxCoordinate, kMaxCoordinate),
                      readNumber(o, "y", -kMaxCoordinate, kMaxCoordinate),
                      readNumber(o, "width", 1, kMaxSize), readNumber(o, "height", 1, kMaxSize));
    obj.fill = readColor(o.value(QLatin1String("fill")));
    if (o.contains(QLatin1String("picture"))) {
        const QJsonValue picture = o.value(QLatin1String("picture"));
        if (!picture.isString())
            bad();
        // The strict form is needed because plain fromBase64 skips characters it doesn't know and
        // would hide damage.
        const auto decoded = QByteArray::fromBase64Encoding(picture.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            bad();
        obj.picture = *decoded;
        // The encoded bytes are kept beside the decoded image: save() writes them back unchanged,
        // so a picture loses nothing by repeated saving.
        obj.image = decodePicture(obj.picture);
        // An empty "picture" string also ends here; an object without a picture must leave the key
        // out.
        if (obj.image.isNull())
            bad();
    }
    return obj;
}

FlowConnection readConnection(const QJsonValue& value) {
    if (!value.isObject())
        bad();
    const QJsonObject o = value.toObject();
    FlowConnection c;
    c.from = readId(o, "from");
    c.to = readId(o, "to");
    const QString arrow = o.value(QLatin1String("arrow")).toString();
    const auto* info = std::find_if(std::begin(kArrows), std::end(kArrows),
                                    [&](const ArrowInfo& a) { return arrow == QLatin1String(a.name); });
    if (info == std::end(kArrows))
        bad();
    c.arrow = info->arrow;
    return c;
}

}  // namespace

QString shapeName(Shape shape) {
    for (const ShapeInfo& s : kShapes)
        if (s.shape == shape)
            return QString::fromLatin1(s.name);
    return {};
}

QString shapeCaption(Shape shape) {
    for (const ShapeInfo& s : kShapes)
        if (s.shape == shape)
            return QString::fromUtf16(s.caption);
    return {};
}

const std::vector<Shape>& allShapes() {
    // Built once, on the first call, and shared by later callers.
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> out;
        for (const ShapeInfo& s : kShapes) out.push_back(s.shape);
        return out;
    }();
    return shapes;
}

void FlowObject::setPicture(const QByteArray& bytes) {
    // Decoded before either member is touched, so refused bytes leave the old picture and its
    // image in place, still matching.
    const QImage decoded = decodePicture(bytes);
    if (decoded.isNull())
        throw FlowError(QStringLiteral("图片格式不正确"));
    picture = bytes;
    image = decoded;
}

void FlowObject::clearPicture() {
    picture.clear();
    image = QImage();
}

void FlowChart::clear() {
    color = Qt::white;
    objects.clear();
    connections.clear();
}

int FlowChart::indexOf(int id) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].id == id)
            return int(i);
    return -1;
}

// One above the highest id in use, and 1 for an empty chart. Gaps are not filled: ids 1, 2 and 5
// give 6. Once 5 is removed the next is 3, so an id can come back after its object is gone.
int FlowChart::nextId() const {
    int id = 0;
    for (const FlowObject& o : objects) id = std::max(id, o.id);
    return id + 1;
}

QRectF FlowChart::bounds() const {
    // The union with a null rectangle is the other rectangle, so the first object sets the start;
    // an empty chart gives a null rectangle.
    QRectF r;
    for (const FlowObject& o : objects) r = r.united(o.rect);
    return r;
}

// Takes positions in objects, not ids, in any order. The list is passed by value because it is
// sorted here.
void FlowChart::removeObjects(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    // A position given twice would otherwise remove a second object, the one that moved into the
    // gap.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    QSet<int> gone;
    // From the back, so an erase doesn't shift positions still to come: {3, 1, 3} removes 3 and
    // then 1. Positions out of range are skipped.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it < 0 || *it >= int(objects.size()))
            continue;
        // The id must be noted before the erase, as it is what connections refer to.
        gone.insert(objects[size_t(*it)].id);
        objects.erase(objects.begin() + *it);
    }
    // Without this a connection would point at nothing, which load() refuses, or attach itself to
    // a later object that gets the same id from nextId().
    std::erase_if(connections,
                  [&](const FlowConnection& c) { return gone.contains(c.from) || gone.contains(c.to); });
}

// The keys written here are the ones readObject() and readConnection() expect; a change on one
// side needs the same change on the other.
QByteArray FlowChart::save() const {
    QJsonArray objs;
    for (const FlowObject& o : objects) {
        QJsonObject j{{QStringLiteral("id"), o.id},
                      {QStringLiteral("text"), o.text},
                      {QStringLiteral("shape"), shapeName(o.shape)},
                      {QStringLiteral("x"), o.rect.x()},
                      {QStringLiteral("y"), o.rect.y()},
                      {QStringLiteral("width"), o.rect.width()},
                      {QStringLiteral("height"), o.rect.height()},
                      {QStringLiteral("fill"), colorText(o.fill)}};
        // The key is left out when there is no picture, since load() takes an empty one as damage.
        if (!o.picture.isEmpty())
            j.insert(QStringLiteral("picture"), QString::fromLatin1(o.picture.toBase64()));
        objs.append(j);
    }
    QJsonArray links;
    for (const FlowConnection& c : connections) {
        const auto* info = std::find_if(std::begin(kArrows), std::end(kArrows),
                                        [&](const ArrowInfo& a) { return a.arrow == c.arrow; });
        links.append(QJsonObject{{QStringLiteral("from"), c.from},
                                 {QStringLiteral("to"), c.to},
                                 {QStringLiteral("arrow"), QString::fromLatin1(info->name)}});
    }
    const QJsonObject root{{QStringLiteral("format"), QString::fromLatin1(kFormat)},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("color"), colorText(color)},
                           {QStringLiteral("objects"), objs},
                           {QStringLiteral("connections"), links}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

FlowChart FlowChart::load(const QByteArray& data) {
    FlowChart chart;
    // Blank data is a new, empty chart and not an error.
    if (data.trimmed().isEmpty())
        return chart;
    if (data.size() > kMaxBytes)
        bad();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // Text that parses but has an array at the top is refused too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        bad();
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormat))
        bad();
    // A later version may add keys; one we do not know is refused rather than misread.
    if (root.value(QLatin1String("version")).toInt(-1) != kVersion)
        bad();
    chart.color = readColor(root.value(QLatin1String("color")));
    const QJsonValue objs = root.value(QLatin1String("objects"));
    const QJsonValue links = root.value(QLatin1String("connections"));
    if (!objs.isArray() || !links.isArray())
        bad();
    // Counts are checked before the first object is read, so no picture of an oversized chart is
    // decoded.
    if (objs.toArray().size() > kMaxObjects || links.toArray().size() > kMaxConnections)
        bad();
    QSet<int> ids;
    for (const QJsonValue& v : objs.toArray()) {
        FlowObject o = readObject(v);
        // Ids must be unique, or a connection would not say which object it means.
        if (ids.contains(o.id))
            bad();
        ids.insert(o.id);
        chart.objects.push_back(std::move(o));
    }
    for (const QJsonValue& v : links.toArray()) {
        const FlowConnection c = readConnection(v);
        // Both ends must be among the ids just read, and an object may not be connected to itself.
        if (!ids.contains(c.from) || !ids.contains(c.to) || c.from == c.to)
            bad();
        chart.connections.push_back(c);
    }
    return chart;
}

FlowChart FlowChart::loadFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw FlowError(QStringLiteral("流程图文件不存在：") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw FlowError(QStringLiteral("流程图文件读取失败：") + path);
    // load() tests the size as well, but only here can it be done before the whole file is in
    // memory.
    if (file.size() > kMaxBytes)
        bad();
    return load(file.readAll());
}

void FlowChart::saveFile(const QString& path) const {
    // Written whole under a temporary name and renamed, so a failed save keeps the old file.
    QSaveFile file(path);
    const QByteArray bytes = save();
    // The steps run in order and stop at the first failure. A short write counts as one, so
    // commit() is never reached with part of the chart.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FlowError(QStringLiteral("流程图文件保存失败：") + path);
}

// Packs a colour with red in the lowest byte: red 255, green 128, blue 0 give 255 + 32768 = 33023.
// Alpha is left out.
int colorValue(const QColor& color) {
    // Colours held in another model, such as HSV, are converted first so that the three parts are
    // read as RGB.
    const QColor c = color.toRgb();
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace torva::flow
