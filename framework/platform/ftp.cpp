/*
 * Talks to an FTP server through one libcurl easy handle and turns its directory listings into
 * entries. connectTo() has to succeed first: it logs in, finds the home folder and sets
 * connected_, without which the other operations throw. The current folder lives in dir_ as an
 * absolute path, and url() builds every later address from it. An operation calls reset() to clear
 * the options of the one before, sets its own and runs the transfer, mostly through perform(),
 * which turns a curl failure into an FtpError.
 */
#include "framework/platform/ftp.h"

#include <curl/curl.h>
#include <QFile>
#include <QRegularExpression>

namespace torva::platform {

namespace {

CURL* handle(void* p) {
    return static_cast<CURL*>(p);
}

// The static's initializer runs once even with several threads, and its result is kept: after a
// failed initialization every later client throws too.
void initOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done)
        throw FtpError(QStringLiteral("FTP 组件不能初始化"));
}

// A curl write callback reports the bytes it took; any count other than size * n makes curl stop
// the transfer with a write error.
size_t toByteArray(char* data, size_t size, size_t n, void* out) {
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * n));
    return size * n;
}
size_t discard(char*, size_t size, size_t n, void*) {
    return size * n;
}
// A short write gives a smaller count and a failed one gives -1, which as size_t matches no block
// size, so a full disk ends the transfer as an error.
size_t toFile(char* data, size_t size, size_t n, void* out) {
    return size_t(static_cast<QFile*>(out)->write(data, qint64(size * n)));
}
size_t fromFile(char* data, size_t size, size_t n, void* in) {
    const qint64 got = static_cast<QFile*>(in)->read(data, qint64(size * n));
    // Zero tells curl the upload is complete; a read error must become the abort code, since -1
    // cast to size_t would be taken for a huge count.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// The result starts and ends with a slash, and dir must end with one because path is simply added
// to it. "/a/b/" with "../c" gives "/a/c/", an absolute path replaces dir, and ".." at the root
// stays at the root.
QString joinPath(const QString& dir, const QString& path) {
    QString full = path.startsWith(u'/') ? path : dir + path;
    QStringList parts;
    for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts.isEmpty() ? QStringLiteral("/") : u'/' + parts.join(u'/') + u'/';
}

// The position plus one is the month's number; a name not found gives -1 + 1 = 0, which makes an
// invalid date.
const QStringList kMonths = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                             QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                             QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                             QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

}  // namespace

// Tries the Unix form, then the DOS one. False means neither matched, as with a "total 12" line,
// and entry is then untouched.
bool parseFtpListLine(const QString& line, FtpEntry& entry, const QDate& today) {
    static const QRegularExpression unix(QStringLiteral(
        R"(^([dl\-])[rwxsStT\-]{9}\S*\s+\d+\s+\S+\s+\S+\s+(\d+)\s+(\w{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    static const QRegularExpression dos(
        QStringLiteral(R"(^(\d{2})-(\d{2})-(\d{2,4})\s+(\d{1,2}):(\d{2})([AP]M)?\s+(<DIR>|\d+)\s+(.+)$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = unix.match(line); m.hasMatch()) {
        entry.isDir = m.captured(1) == u"d";
        entry.size = m.captured(2).toLongLong();
        const int month = int(kMonths.indexOf(m.captured(3))) + 1;
        const int day = m.captured(4).toInt();
        QDate date;
        QTime time(0, 0);
        if (m.captured(5).contains(u':')) {
            // "9:30" is padded to "09:30", as HH wants two digits.
            time = QTime::fromString(m.captured(5).rightJustified(5, u'0'), QStringLiteral("HH:mm"));
            date = QDate(today.year(), month, day);
            // A line with a time has no year, so this year is assumed and a date more than a day
            // ahead goes to the last one: on 3 January 2025, "Dec 30" is first 2025-12-30, then
            // 2024-12-30. The spare day allows for a server whose clock or time zone is ahead.
            if (date > today.addDays(1))
                date = date.addYears(-1);
        } else {
            date = QDate(m.captured(5).toInt(), month, day);
        }
        entry.modified = QDateTime(date, time);
        entry.name = m.captured(6);
        // A link is listed as "name -> target"; only the name is kept, and isDir stays false even
        // if the target is a folder.
        if (m.captured(1) == u"l") {
            const auto arrow = entry.name.indexOf(QStringLiteral(" -> "));
            if (arrow > 0)
                entry.name.truncate(arrow);
        }
        return true;
    }
    if (const auto m = dos.match(line); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years turn at 70: 69 is 2069, 70 is 1970.
        if (year < 100)
            year += year < 70 ? 2000 : 1900;
        int hour = m.captured(4).toInt();
        const QString half = m.captured(6).toUpper();
        // On the 12-hour clock 12 PM stays 12 and 12 AM becomes 0; without a half the hour is
        // taken as it stands.
        if (half == u"PM" && hour < 12)
            hour += 12;
        if (half == u"AM" && hour == 12)
            hour = 0;
        entry.modified = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                   QTime(hour, m.captured(5).toInt()));
        entry.isDir = m.captured(7).compare(u"<DIR>", Qt::CaseInsensitive) == 0;
        entry.size = entry.isDir ? 0 : m.captured(7).toLongLong();
        entry.name = m.captured(8);
        return true;
    }
    return false;
}

FtpClient::FtpClient() {
    initOnce();
}

FtpClient::~FtpClient() {
    if (curl_)
        curl_easy_cleanup(handle(curl_));
}

// With dir_ "/a/b/" and name "c.txt" the path is "%2Fa/b/c.txt". Without a name it ends in the
// folder's slash, which makes curl treat it as a folder. Steps are escaped one by one so that the
// slashes between them survive.
QString FtpClient::url(const QString& name) const {
    QString u = QStringLiteral("ftp://") + host_ + u':' + QString::number(port_) + u'/';
    auto escape = [&](const QString& part) {
        char* e = curl_easy_escape(handle(curl_), part.toUtf8().constData(), 0);
        const QString s = QString::fromLatin1(e);
        curl_free(e);
        return s;
    };
    // The first step after the host is kept as "%2F", so the path counts from the root, not the home.
    u += QStringLiteral("%2F");
    for (const QString& part : dir_.split(u'/', Qt::SkipEmptyParts)) u += escape(part) + u'/';
    if (!name.isEmpty())
        u += escape(name);
    return u;
}

// Clears the options but not the handle's live connection, so the login is reused. It also drops
// pointers to a previous operation's local buffers and files, so it must come before any option of
// the new operation.
void FtpClient::reset() {
    CURL* c = handle(curl_);
    curl_easy_reset(c);
    // curl keeps this pointer rather than a copy, so the buffer has to live as long as the handle
    // uses it; the strings set below are copied, so temporaries will do.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, user_.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password_.toUtf8().constData());
    // Setting a port address selects active mode: the server opens the data connection back to
    // this machine. With EPRT off, the plain PORT command is used, and ACCEPTTIMEOUT_MS below
    // limits the wait for the server's connection to 15 seconds.
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPRT, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Replies and headers of commands without a body go nowhere (curl would print them).
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, discard);
    // perform() takes an empty buffer to mean curl left no details and uses the general text of
    // the code, so an old message must not remain.
    error_[0] = 0;
}

void FtpClient::perform(const char* what) {
    const CURLcode rc = curl_easy_perform(handle(curl_));
    if (rc == CURLE_OK)
        return;
    QString text = QString::fromUtf8(error_);
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(rc));
    // These codes mean the session cannot be relied on, so later operations are refused until
    // connectTo() succeeds. Other failures, such as a refused folder, leave the client connected.
    if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_LOGIN_DENIED || rc == CURLE_COULDNT_RESOLVE_HOST ||
        rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR)
        connected_ = false;
    throw FtpError(QString::fromLatin1(what) + QStringLiteral(": ") + text);
}

// Any earlier session is dropped first, and connected_ is set only at the very end, so a failure
// on the way leaves the client unconnected. A handle already made is then freed by the next
// disconnect() or the destructor.
void FtpClient::connectTo(const QString& host, int port, const QString& user, const QString& password) {
    disconnect();
    curl_ = curl_easy_init();
    if (!curl_)
        throw FtpError(QStringLiteral("FTP 组件不能初始化"));
    host_ = host.trimmed();
    // The address goes into the URL: a host name or address only, nothing that would change the URL.
    static const QRegularExpression plainHost(QStringLiteral(R"(^[A-Za-z0-9.\-]+$|^\[[0-9A-Fa-f:.]+\]$)"));
    if (!plainHost.match(host_).hasMatch())
        throw FtpError(QStringLiteral("FTP地址不正确：") + host_);
    port_ = port > 0 ? port : 21;
    user_ = user;
    password_ = password;
    dir_ = QStringLiteral("/");
    reset();
    CURL* c = handle(curl_);
    // The home folder: the address without a path, no transfer.
    const QString u = QStringLiteral("ftp://") + host_ + u':' + QString::number(port_) + u'/';
    curl_easy_setopt(c, CURLOPT_URL, u.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    perform("connect");
    char* entry = nullptr;
    // The text belongs to curl and is copied at once; when the server named no folder it is null
    // and the root serves as home.
    curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    home_ = joinPath(QStringLiteral("/"), entry ? QString::fromUtf8(entry) : QStringLiteral("/"));
    dir_ = home_;
    connected_ = true;
}

void FtpClient::disconnect() {
    if (curl_)
        curl_easy_cleanup(handle(curl_));
    curl_ = nullptr;
    connected_ = false;
}

void FtpClient::changeDir(const QString& path) {
    if (!connected_)
        throw FtpError(QStringLiteral("not connected"));
    const QString previous = dir_;
    // Set before the request because url() reads dir_; a refusal puts the old folder back, so dir_
    // keeps naming one the server accepted.
    dir_ = joinPath(dir_, path);
    reset();
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url().toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_NOBODY, 1L);
    try {
        perform("CWD");
    } catch (...) {
        dir_ = previous;
        throw;
    }
}

void FtpClient::changeDirUp() {
    changeDir(QStringLiteral(".."));
}

std::vector<FtpEntry> FtpClient::list() {
    if (!connected_)
        throw FtpError(QStringLiteral("not connected"));
    reset();
    QByteArray body;
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url().toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_WRITEFUNCTION, toByteArray);
    curl_easy_setopt(handle(curl_), CURLOPT_WRITEDATA, &body);
    perform("LIST");
    std::vector<FtpEntry> entries;
    for (const QString& raw : QString::fromUtf8(body).split(u'\n')) {
        FtpEntry e;
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Lines in neither known form are skipped without an error.
        if (parseFtpListLine(line, e) && e.name != u"." && e.name != u"..")
            entries.push_back(e);
    }
    return entries;
}

void FtpClient::quote(const QString& command) {
    if (!connected_)
        throw FtpError(QStringLiteral("not connected"));
    reset();
    // curl does not copy this list, so it must outlive perform() and is freed on both the normal
    // and the throwing path.
    curl_slist* list = curl_slist_append(nullptr, command.toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url().toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle(curl_), CURLOPT_QUOTE, list);
    try {
        // Only the verb labels the error: "DELE a.txt" gives "DELE".
        perform(command.section(u' ', 0, 0).toLatin1().constData());
    } catch (...) {
        curl_slist_free_all(list);
        throw;
    }
    curl_slist_free_all(list);
}

// Asks for the size without fetching the file. It runs curl directly instead of through perform(),
// so a failed request gives -1 rather than an exception, as does a size the server does not tell.
qint64 FtpClient::size(const QString& name) {
    if (!connected_)
        throw FtpError(QStringLiteral("not connected"));
    reset();
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url(name).toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_NOBODY, 1L);
    if (curl_easy_perform(handle(curl_)) != CURLE_OK)
        return -1;
    curl_off_t length = -1;
    curl_easy_getinfo(handle(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return qint64(length);
}

void FtpClient::remove(const QString& name) {
    quote(QStringLiteral("DELE ") + name);
}
void FtpClient::makeDir(const QString& name) {
    quote(QStringLiteral("MKD ") + name);
}
void FtpClient::removeDir(const QString& name) {
    quote(QStringLiteral("RMD ") + name);
}

void FtpClient::put(const QString& localPath, const QString& name) {
    if (!connected_)
        throw FtpError(QStringLiteral("not connected"));
    // Opened before curl is touched, so an unreadable local file fails without any traffic.
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(QStringLiteral("cannot open ") + localPath);
    reset();
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url(name).toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle(curl_), CURLOPT_READFUNCTION, fromFile);
    curl_easy_setopt(handle(curl_), CURLOPT_READDATA, &file);
    // Knowing the length, curl can report an upload that ended short.
    curl_easy_setopt(handle(curl_), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    perform("STOR");
}

void FtpClient::get(const QString& name, const QString& localPath) {
    if (!connected_)
        throw FtpError(QStringLiteral("not connected"));
    QFile file(localPath);
    // Existing content at localPath is gone from here on, before the server has been asked.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FtpError(QStringLiteral("cannot write ") + localPath);
    reset();
    curl_easy_setopt(handle(curl_), CURLOPT_URL, url(name).toUtf8().constData());
    curl_easy_setopt(handle(curl_), CURLOPT_WRITEFUNCTION, toFile);
    curl_easy_setopt(handle(curl_), CURLOPT_WRITEDATA, &file);
    try {
        perform("RETR");
    } catch (...) {
        // A partial download must not pass for a whole file, so it is closed and deleted before
        // the error goes on.
        file.close();
        file.remove();
        throw;
    }
    file.close();
}

}  // namespace torva::platform
