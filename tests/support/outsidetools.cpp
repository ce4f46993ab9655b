/*
 * Finds command-line programs on the search path, runs them and gives their standard output back
 * as text, from which a test reads the words and barcodes of a PDF.
 */
#include "tests/support/outsidetools.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace torva::test {

QString tool(const char* name) {
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        ADD_FAILURE() << name << " is missing: run scripts/setup (poppler-utils, zbar-tools)";
    return path;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // False also for a program that could not start; what was written so far is still returned.
    if (!p.waitForFinished(60000))
        ADD_FAILURE() << qPrintable(program) << " did not finish";
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    const QString exe = tool("pdftotext");
    return exe.isEmpty() ? QString() : run(exe, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString pdfBarcodes(const QString& pdf, const QString& folder) {
    const QString raster = tool("pdftoppm");
    const QString zbar = tool("zbarimg");
    if (raster.isEmpty() || zbar.isEmpty())
        return {};
    const QString png = QDir(folder).filePath(QStringLiteral("page"));
    // With -singlefile the picture is named exactly page.png, without a page number, which is the
    // name zbarimg gets below. Its cwd plays no part, since png carries the folder.
    run(raster, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), pdf, png});
    return run(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")}).trimmed();
}

}  // namespace torva::test
