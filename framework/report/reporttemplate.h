#pragma once
// Report templates: page, bands and objects, kept as JSON. Grid reports (.rls) and custom reports
// (.rmf) share the format; the stored copies in S_Tree_rptTemp.rptEntity are the same bytes as
// the files. Lengths are millimetres from the band's top left corner, font sizes points.
//
// A text object holds literal text with expressions in square brackets: [rdMain."BillNO"] is a
// field of a report dataset, [SUM(rdDetailA."qty")] a total, [CAPTION(rdMain."BillNO")] the
// caption the data dictionary gives the field, [Page#] and [TotalPages#] page numbers, [Line#]
// the row number within the band's dataset, [Date] and [Time] today and now, and any other name
// a variable of the dictionary. A barcode's text and a picture's field use the same brackets.
#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace torva::report {

// A report that cannot be read, written or drawn; the message is the text the user sees.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A template that is not valid; nothing of it is used.
class TemplateError : public ReportError {
public:
    using ReportError::ReportError;
};

// Band kinds in the order a report prints them.
enum class BandType {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // at the top of every page
    ColumnHeader,  // under the page header on every page
    GroupHeader,   // when its condition's value changes between master rows
    MasterData,    // once per row of its dataset (once when it names none)
    DetailData,    // under each master row, once per row of its dataset
    GroupFooter,   // after the last row of a group; pairs with the header of the same condition
    Summary,       // once, after the last row
    PageFooter,    // at the bottom of every page
};
QString bandTypeName(BandType type);
std::optional<BandType> bandTypeFromName(const QString& name);
QString bandCaption(BandType type);  // as the designer shows it
const std::vector<BandType>& allBandTypes();

enum class ObjectType { Text, Line, Frame, Picture, Barcode };
QString objectTypeName(ObjectType type);
std::optional<ObjectType> objectTypeFromName(const QString& name);
QString objectCaption(ObjectType type);

struct FontSpec {
    QString family;  // empty: the program's font
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    double x = 0, y = 0, width = 30, height = 6;
    // Text: the text with its expressions. Barcode: the encoded data. Picture: a blob field
    // expression such as [rdMain."photo"]; a picture without one shows its file.
    QString text;
    QString format;  // display format of the values: "0.00", "#,##0.##", "yyyy-MM-dd"
    FontSpec font;
    QString align = QStringLiteral("left");     // left, center, right
    QString valign = QStringLiteral("center");  // top, center, bottom
    bool wordWrap = false;
    QString frame;           // the borders drawn around a text: any of l, t, r, b
    double lineWidth = 0.2;  // lines, frames and borders
    QString color = QStringLiteral("#000000");
    QString background;  // empty: none
    QString file;        // picture file; a relative path starts at the template's folder
    bool keepAspect = true;
    QString symbology = QStringLiteral("code128");  // code128, code39, ean13, qrcode, datamatrix, pdf417
    bool showText = true;                           // a barcode's text under its bars
    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandType type = BandType::MasterData;
    double height = 10;
    QString dataset;    // master and detail data
    QString condition;  // group header and footer: text whose value forms the groups
    // A detail band may take only the rows of its dataset whose linkField equals the master
    // row's masterField; without them it prints the dataset's rows as they follow the master.
    QString linkField, masterField;
    std::vector<ReportObject> objects;
    bool operator==(const Band&) const = default;
};

struct PageSettings {
    QString paper = QStringLiteral("A4");  // A3, A4, A5, B5, Letter or Custom
    double width = 210, height = 297;      // of the paper standing upright
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;
    double pageWidth() const { return landscape ? height : width; }
    double pageHeight() const { return landscape ? width : height; }
    // Sets width and height from a known paper name; false for Custom or an unknown name.
    bool applyPaper(const QString& name);
    bool operator==(const PageSettings&) const = default;
};

struct ReportTemplate {
    static constexpr int kVersion = 1;
    int version = kVersion;
    QString name;
    PageSettings page;
    std::vector<Band> bands;
    bool operator==(const ReportTemplate&) const = default;

    // Throw TemplateError with the reason when the bytes are not a valid template.
    static ReportTemplate fromJson(const QByteArray& json);
    static ReportTemplate fromFile(const QString& path);
    QByteArray toJson() const;
    void saveToFile(const QString& path) const;  // throws ReportError
};

}  // namespace torva::report
