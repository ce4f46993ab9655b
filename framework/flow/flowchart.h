#pragma once
// FlowChart: the data of one business flow chart and its save format.
//
// A chart is a fill colour, objects (a text, a shape, an optional picture and a fill colour in a
// rectangle of chart coordinates) and connections between objects, each with its arrow heads.
// Charts are saved as UTF-8 JSON (files with the extension .flc); the bytes save() gives are
// what the files and the database blobs hold, so a chart reads the same from either. Loading
// checks the whole text first and throws FlowError on anything it cannot take, so a bad file or
// blob never half-replaces a chart.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <stdexcept>
#include <vector>

namespace torva::flow {

class FlowError : public std::runtime_error {
public:
    explicit FlowError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

enum class Shape { Rectangle, RoundRect, Ellipse, Diamond, Parallelogram, Hexagon, None };
enum class Arrow { None, End, Start, Both };

// Names as the save format writes them, and the texts the editor offers.
QString shapeName(Shape shape);
QString shapeCaption(Shape shape);
const std::vector<Shape>& allShapes();

struct FlowObject {
    int id = 0;  // unique within the chart; connections refer to it
    QString text;
    Shape shape = Shape::RoundRect;
    QRectF rect;
    QColor fill = QColor(0xDD, 0xEB, 0xF7);
    QByteArray picture;  // the picture file's bytes (PNG or JPEG) as they were loaded
    QImage image;        // the decoded picture, null without one

    // Sets picture and image from file bytes; throws FlowError when they are no picture.
    void setPicture(const QByteArray& bytes);
    void clearPicture();
};

struct FlowConnection {
    int from = 0;  // object ids
    int to = 0;
    Arrow arrow = Arrow::End;
    friend bool operator==(const FlowConnection&, const FlowConnection&) = default;
};

class FlowChart {
public:
    QColor color = Qt::white;
    std::vector<FlowObject> objects;
    std::vector<FlowConnection> connections;

    bool isEmpty() const { return objects.empty() && connections.empty(); }
    void clear();
    // Index of the object with this id, -1 when there is none.
    int indexOf(int id) const;
    int nextId() const;
    // Union of the objects' rectangles; empty for an empty chart.
    QRectF bounds() const;
    // Removes the objects at these indices and every connection that touches one of them.
    void removeObjects(std::vector<int> indices);

    QByteArray save() const;
    // Empty bytes give an empty chart.
    static FlowChart load(const QByteArray& data);
    static FlowChart loadFile(const QString& path);
    void saveFile(const QString& path) const;
};

// The colour as the database keeps it beside a chart (BkColor): 0x00BBGGRR.
int colorValue(const QColor& color);

}  // namespace torva::flow
