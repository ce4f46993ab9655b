// The flow-chart component: the .flc format and its refusals, the view's selection, moving,
// deleting and connecting in both modes, and the editor dialog with its accept, cancel and file
// commands.
#include "framework/flow/floweditor.h"
#include "tests/support/scripteduser.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

// gtest prints QStrings readably.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

using namespace torva;
using flow::FlowChart;
using flow::FlowChartView;
using flow::FlowError;
using flow::FlowObject;

namespace {

QByteArray pictureBytes(const char* format) {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0xC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

FlowObject object(int id, const QString& text, QRectF rect, flow::Shape shape = flow::Shape::RoundRect) {
    FlowObject o;
    o.id = id;
    o.text = text;
    o.rect = rect;
    o.shape = shape;
    return o;
}

// A -> B -> C, C right of and below B.
FlowChart threeObjects() {
    FlowChart c;
    c.objects = {object(1, QStringLiteral("甲"), {20, 20, 100, 40}),
                 object(2, QStringLiteral("乙"), {200, 20, 100, 40}),
                 object(3, QStringLiteral("丙"), {380, 200, 100, 40})};
    c.connections = {{1, 2, flow::Arrow::End}, {2, 3, flow::Arrow::End}};
    return c;
}

QStringList texts(const FlowChart& c) {
    QStringList out;
    for (const FlowObject& o : c.objects) out << o.text;
    return out;
}

void mouse(FlowChartView& view, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), view.viewport()->mapToGlobal(QPointF(pos)), button, held, mods);
    QApplication::sendEvent(view.viewport(), &e);
}

void drag(FlowChartView& view, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(view, QEvent::MouseButtonPress, from, mods);
    mouse(view, QEvent::MouseMove, (from + to) / 2, mods);
    mouse(view, QEvent::MouseMove, to, mods);
    mouse(view, QEvent::MouseButtonRelease, to, mods);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &e);
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &e);
    }
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(700, 400);
        view.show();
        view.setChart(threeObjects());
    }
    QPoint at(int index) const { return view.viewportPosOf(index); }
    FlowChartView view;
};

TEST(FlowFormat, SavesAndLoadsEveryPartWithTheSameBytes) {
    FlowChart c;
    c.color = QColor(0xFF, 0xF2, 0xCC);
    int id = 1;
    for (flow::Shape s : flow::allShapes())
        c.objects.push_back(
            object(id++, QStringLiteral("销售管理 ") + flow::shapeName(s), {10.5, 20, 120, 50}, s));
    c.objects[0].fill = QColor(0x12, 0x34, 0x56);
    c.objects[1].setPicture(pictureBytes("PNG"));
    c.objects[2].setPicture(pictureBytes("JPG"));
    c.connections = {{1, 2, flow::Arrow::End},
                     {2, 3, flow::Arrow::Start},
                     {3, 1, flow::Arrow::Both},
                     {4, 5, flow::Arrow::None}};
    const QByteArray bytes = c.save();

    const FlowChart back = FlowChart::load(bytes);
    EXPECT_EQ(back.color, c.color);
    ASSERT_EQ(back.objects.size(), c.objects.size());
    for (size_t i = 0; i < c.objects.size(); ++i) {
        EXPECT_EQ(back.objects[i].id, c.objects[i].id);
        EXPECT_EQ(back.objects[i].text, c.objects[i].text);
        EXPECT_EQ(back.objects[i].shape, c.objects[i].shape);
        EXPECT_EQ(back.objects[i].rect, c.objects[i].rect);
        EXPECT_EQ(back.objects[i].fill, c.objects[i].fill);
        EXPECT_EQ(back.objects[i].picture, c.objects[i].picture);
    }
    EXPECT_EQ(back.objects[2].image.size(), QSize(16, 8));  // the JPEG decodes
    EXPECT_EQ(back.connections, c.connections);
    EXPECT_EQ(back.save(), bytes);

    // A file holds exactly the bytes a blob holds.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("图.flc"));
    c.saveFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(FlowChart::loadFile(path).save(), bytes);
    EXPECT_TRUE(FlowChart::load(QByteArray()).isEmpty());
}

TEST(FlowFormat, RefusesDamagedChartsAndKeepsTheShownOne) {
    const QByteArray good = threeObjects().save();
    auto edited = [&](const char* from, const char* to) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(from)) << from;
        return b.replace(from, to);
    };
    const QString notAPicture = QString::fromLatin1(QByteArray("just text").toBase64());
    const std::pair<const char*, QByteArray> cases[] = {
        {"not JSON", "{ objects"},
        {"an array", "[]"},
        {"another format", edited("torva-flowchart", "other")},
        {"a later version", edited("\"version\": 1", "\"version\": 2")},
        {"a colour that is no colour", edited("#ffffff", "white")},
        {"an unknown shape", edited("roundRect", "star")},
        {"an unknown arrow", edited("\"end\"", "\"middle\"")},
        {"a zero width", edited("\"width\": 100", "\"width\": 0")},
        {"a text that is a number", edited("\"甲\"", "5")},
        {"a text beyond the limit", edited("\"甲\"", ('"' + QString(3000, QLatin1Char('x')) + '"').toUtf8())},
        {"two objects with one id", edited("\"id\": 2", "\"id\": 1")},
        {"a connection to no object", edited("\"to\": 3", "\"to\": 9")},
        {"a connection to itself", edited("\"to\": 3", "\"to\": 2")},
        {"a picture that is no base64", edited("\"text\": \"甲\"", "\"text\": \"甲\", \"picture\": \"@@\"")},
        {"a picture that is no picture",
         edited("\"text\": \"甲\"", ("\"text\": \"甲\", \"picture\": \"" + notAPicture + "\"").toUtf8())},
    };
    FlowChartView view;
    view.setChart(threeObjects());
    for (const auto& [what, bytes] : cases) {
        EXPECT_THROW(FlowChart::load(bytes), FlowError) << what;
        EXPECT_THROW(view.loadFromData(bytes), FlowError) << what;
        EXPECT_EQ(view.saveToData(), good) << what;
    }
    try {
        FlowChart::load("[]");
    } catch (const FlowError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("流程图数据格式不正确"));
    }
}

TEST(FlowFormat, AMissingFileIsReportedOnlyWhenAskedFor) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flow/none.flc"));
    FlowChartView view;
    view.setChart(threeObjects());
    EXPECT_FALSE(view.loadFromFileIfExists(path));
    EXPECT_EQ(texts(view.chart()).size(), 3);
    try {
        view.loadFromFile(path);
        ADD_FAILURE() << "no error";
    } catch (const FlowError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("流程图文件不存在：") + path);
    }
    EXPECT_EQ(texts(view.chart()).size(), 3);
    EXPECT_THROW(threeObjects().saveFile(dir.filePath(QStringLiteral("no/such/folder/x.flc"))), FlowError);
}

TEST_F(ViewTest, ReadOnlySelectsOneObjectAndMovesNothing) {
    int doubles = 0;
    QObject::connect(&view, &FlowChartView::doubleClicked, [&] { ++doubles; });
    const QRectF before = view.chart().objects[1].rect;
    drag(view, at(1), at(1) + QPoint(60, 80));
    ASSERT_EQ(view.selection(), std::vector<int>{1});
    EXPECT_EQ(view.chart().objects[1].rect, before);
    mouse(view, QEvent::MouseButtonPress, at(2), Qt::ControlModifier);
    EXPECT_EQ(view.selection(), std::vector<int>{2});  // no multi-selection here
    key(&view, Qt::Key_Delete);
    EXPECT_EQ(view.chart().objects.size(), 3u);

    mouse(view, QEvent::MouseButtonDblClick, at(0));
    EXPECT_EQ(doubles, 1);
    ASSERT_TRUE(view.firstSelected());
    EXPECT_EQ(view.firstSelected()->text, QStringLiteral("甲"));
    mouse(view, QEvent::MouseButtonDblClick, QPoint(650, 350));  // empty space
    EXPECT_EQ(doubles, 2);
    EXPECT_FALSE(view.firstSelected());
}

TEST_F(ViewTest, EditableMovesMultiSelectsAndDeletesWithConnections) {
    view.setReadOnly(false);
    int keys = 0;
    QObject::connect(&view, &FlowChartView::keyPressed,
                     [&](QKeyEvent* e) { keys += e->key() == Qt::Key_F10; });
    const QRectF before = view.chart().objects[0].rect;
    drag(view, at(0), at(0) + QPoint(30, 100));
    EXPECT_EQ(view.chart().objects[0].rect, before.translated(30, 100));
    drag(view, at(0), at(0) - QPoint(500, 500));  // stops at the chart's origin
    EXPECT_EQ(view.chart().objects[0].rect.topLeft(), QPointF(0, 0));

    mouse(view, QEvent::MouseButtonPress, at(2));
    mouse(view, QEvent::MouseButtonRelease, at(2));
    mouse(view, QEvent::MouseButtonPress, at(1), Qt::ControlModifier);
    mouse(view, QEvent::MouseButtonRelease, at(1), Qt::ControlModifier);
    EXPECT_EQ(view.selection(), (std::vector<int>{2, 1}));  // in the order chosen
    const QRectF b1 = view.chart().objects[1].rect, b2 = view.chart().objects[2].rect;
    drag(view, at(1), at(1) + QPoint(0, 50));  // moves both
    EXPECT_EQ(view.chart().objects[1].rect, b1.translated(0, 50));
    EXPECT_EQ(view.chart().objects[2].rect, b2.translated(0, 50));

    // A rubber band from empty space takes every object it touches.
    view.clearSelection();
    drag(view, QPoint(180, 0), QPoint(690, 390));
    EXPECT_EQ(view.selection(), (std::vector<int>{1, 2}));

    key(&view, Qt::Key_F10);
    EXPECT_EQ(keys, 1);
    key(&view, Qt::Key_Delete);
    EXPECT_EQ(texts(view.chart()), QStringList{QStringLiteral("甲")});
    EXPECT_TRUE(view.chart().connections.empty());
}

TEST_F(ViewTest, ConnectModeJoinsTwoObjectsOnce) {
    view.setReadOnly(false);
    view.setConnectMode(true);
    drag(view, at(2), at(0));
    drag(view, at(2), at(0));             // the same connection again
    drag(view, at(0), QPoint(650, 350));  // to empty space
    drag(view, at(1), at(1));             // to itself
    ASSERT_EQ(view.chart().connections.size(), 3u);
    EXPECT_EQ(view.chart().connections.back(), (flow::FlowConnection{3, 1, flow::Arrow::End}));
    EXPECT_EQ(view.chart().objects[2].rect.topLeft(), QPointF(380, 200));  // nothing moved

    // A connection is selected by a click on its line and deleted alone.
    view.setConnectMode(false);
    const QPoint middle = (at(0) + at(1)) / 2;
    mouse(view, QEvent::MouseButtonPress, middle);
    mouse(view, QEvent::MouseButtonRelease, middle);
    EXPECT_EQ(view.selectedConnections(), std::vector<int>{0});
    key(&view, Qt::Key_Delete);
    EXPECT_EQ(view.chart().objects.size(), 3u);
    EXPECT_EQ(view.chart().connections.size(), 2u);
}

class EditorTest : public ::testing::Test {
protected:
    test::ScriptedUser user;
    QTemporaryDir dir;
};

TEST_F(EditorTest, AcceptedEditsReachTheChartAndCancelledOnesDoNot) {
    FlowChartView chart;
    chart.setChart(threeObjects());
    const QByteArray before = chart.saveToData();
    for (bool accept : {false, true}) {
        user.onDialog(QStringLiteral("frmFlowEditor"), [&](QDialog& d) {
            auto& e = static_cast<flow::FlowChartEditor&>(d);
            EXPECT_EQ(e.windowTitle(), QStringLiteral("流程图编辑器"));
            e.view->resize(900, 500);
            e.cbShape->setCurrentIndex(e.cbShape->findData(int(flow::Shape::Diamond)));
            e.btnAdd->click();
            type(e.edtText, QStringLiteral("合同"));
            EXPECT_EQ(e.view->firstSelected()->text, QStringLiteral("合同"));
            e.edtText->selectAll();
            type(e.edtText, QStringLiteral("审核"));
            e.btnConnect->click();
            drag(*e.view, e.view->viewportPosOf(3), e.view->viewportPosOf(0));
            e.btnConnect->click();
            e.view->selectObject(1);
            e.btnDelete->click();
            (accept ? e.btnOK : e.btnCancel)->click();
        });
        EXPECT_EQ(flow::editChart(chart), accept);
    }
    EXPECT_NE(chart.saveToData(), before);
    EXPECT_EQ(texts(chart.chart()),
              (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("审核")}));
    EXPECT_EQ(chart.chart().objects.back().shape, flow::Shape::Diamond);
    // B went with both its connections; the new one leads from the new object to A.
    EXPECT_EQ(chart.chart().connections, (std::vector<flow::FlowConnection>{{4, 1, flow::Arrow::End}}));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(EditorTest, FileColourAndPictureCommands) {
    const QString saved = dir.filePath(QStringLiteral("saved.flc"));
    const QString other = dir.filePath(QStringLiteral("other.flc"));
    FlowChart small;
    small.objects = {object(7, QStringLiteral("仓库管理"), {10, 10, 80, 40})};
    small.saveFile(other);
    const QString png = dir.filePath(QStringLiteral("p.png"));
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pictureBytes("PNG"));
        QFile j(junk);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write("no picture");
    }
    // The file name typed into the dialog, then 确定.
    auto pick = [&](const QString& name, const QString& path) {
        user.onDialog(name, [path](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            d.done(QDialog::Accepted);
        });
    };
    auto colour = [&](QColor c) {
        user.onDialog(QStringLiteral("dlgColor"), [c](QDialog& d) {
            QStringList buttons;
            for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons()) buttons << b->text();
            buttons.sort();
            EXPECT_EQ(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
            static_cast<QColorDialog&>(d).setCurrentColor(c);
            d.done(QDialog::Accepted);
        });
    };
    FlowChartView chart;
    chart.setChart(threeObjects());
    user.onDialog(QStringLiteral("frmFlowEditor"), [&](QDialog& d) {
        auto& e = static_cast<flow::FlowChartEditor&>(d);
        colour(QColor(0x10, 0x20, 0x30));
        e.btnColor->click();
        e.view->selectObject(0);
        e.view->selectObject(2, true);
        colour(QColor(0xAA, 0xBB, 0xCC));
        e.btnFill->click();
        pick(QStringLiteral("dlgOpenPicture"), junk);
        e.btnPicture->click();  // refused, nothing changes
        pick(QStringLiteral("dlgOpenPicture"), png);
        e.btnPicture->click();
        pick(QStringLiteral("dlgSaveChart"), saved);
        e.btnSave->click();
        pick(QStringLiteral("dlgOpenChart"), other);
        e.btnOpen->click();
        EXPECT_EQ(texts(e.view->chart()), QStringList{QStringLiteral("仓库管理")});
        e.btnCancel->click();
    });
    EXPECT_FALSE(flow::editChart(chart));
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("图片格式不正确")});

    const FlowChart written = FlowChart::loadFile(saved);
    EXPECT_EQ(written.color, QColor(0x10, 0x20, 0x30));
    for (int i : {0, 2}) {
        EXPECT_EQ(written.objects[size_t(i)].fill, QColor(0xAA, 0xBB, 0xCC));
        EXPECT_EQ(written.objects[size_t(i)].picture, pictureBytes("PNG"));
    }
    EXPECT_TRUE(written.objects[1].picture.isEmpty());
    EXPECT_EQ(flow::colorValue(QColor(0x10, 0x20, 0x30)), 0x302010);
}

}  // namespace
