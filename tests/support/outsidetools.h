#pragma once
// The outside programs the tests read printed output with (pdftotext, pdftoppm, zbarimg); a
// missing one fails the test, never skips it.
#include <QString>
#include <QStringList>

namespace torva::test {

QString tool(const char* name);
// Runs the program to its end and returns what it wrote to standard output.
QString run(const QString& program, const QStringList& args);
// The texts of a PDF file as laid out on its pages.
QString pdfText(const QString& pdf);
// The barcodes found on the first page of a PDF file, rendered into folder.
QString pdfBarcodes(const QString& pdf, const QString& folder);

}  // namespace torva::test
