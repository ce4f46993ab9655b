/*
 * Reads facts about the machine from the kernel, the C library and small KEY=value text files, and
 * turns them into display text. The functions that read pass raw values to others that only choose
 * or format, so the choice of address and the shape of the kernel release depend on their
 * arguments alone. Nothing is cached: each call reads again, and a failure gives a fallback or an
 * empty value instead of an exception.
 */
#include "framework/platform/sysinfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace torva::platform {

namespace {

// The value of key in a file of KEY=value lines (shell quoting of the value removed); empty when
// the file or the key is missing.
QString keyValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString prefix = key + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The first line that starts with the key wins; later duplicates are not looked at. The
        // "=" in the prefix keeps VERSION from matching VERSION_ID=.
        if (!line.startsWith(prefix))
            continue;
        QString value = line.mid(prefix.size()).trimmed();
        // Quotes come off only as a matching pair; the length test keeps a lone quote character
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

}  // namespace

QString workstationAddressOf(const std::vector<InterfaceAddress>& addresses) {
    for (const InterfaceAddress& a : addresses)
        if ((a.flags & IFF_UP) && !(a.flags & IFF_LOOPBACK))
            return QStringLiteral("%1.%2.%3.%4")
                .arg(a.ipv4 >> 24)
                .arg((a.ipv4 >> 16) & 0xFF)
                .arg((a.ipv4 >> 8) & 0xFF)
                .arg(a.ipv4 & 0xFF);
    return QStringLiteral("127.0.0.1");
}

QString workstationAddress() {
    std::vector<InterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    // On failure the vector stays empty and the loopback text results. Entries without an address
    // are skipped, since ifa_addr may be null.
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* a = list; a; a = a->ifa_next)
            if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
                addresses.push_back(
                    {a->ifa_flags,
                     ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr)});
        freeifaddrs(list);
    }
    return workstationAddressOf(addresses);
}

QString formatKernelRelease(const QString& release) {
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)(?:[-.+_~](.+))?$"));
    const QRegularExpressionMatch m = numbers.match(release.trimmed());
    if (!m.hasMatch())
        return release.trimmed();
    QString text =
        m.captured(1) + QLatin1Char('.') + m.captured(2) + QStringLiteral(" (Build ") + m.captured(3);
    if (!m.captured(4).isEmpty())
        text += QStringLiteral(": ") + m.captured(4);
    return text + QLatin1Char(')');
}

QString operatingSystemLine(const QString& osRelease) {
    QString name = keyValue(osRelease, QStringLiteral("PRETTY_NAME"));
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    utsname u{};
    const QString release = uname(&u) == 0 ? QString::fromLocal8Bit(u.release) : QString();
    return name + QLatin1Char('\n') + QString(10, QLatin1Char(' ')) + formatKernelRelease(release);
}

quint64 totalMemoryBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    // totalram counts units of mem_unit bytes; both are widened first so the product is computed
    // in 64 bits.
    return quint64(info.totalram) * quint64(info.mem_unit);
}

QString formatKilobytes(quint64 bytes) {
    QString digits = QString::number(bytes / 1024);
    // Commas go in from the right, so positions still to come do not shift: "8167560" becomes
    // "8167,560" at 4, then "8,167,560" at 1.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return digits + QStringLiteral(" KB");
}

MachineOwner machineOwner(const QString& machineInfo) {
    return {keyValue(machineInfo, QStringLiteral("REGISTERED_OWNER")),
            keyValue(machineInfo, QStringLiteral("REGISTERED_ORGANIZATION"))};
}

}  // namespace torva::platform
