#pragma once
// Facts about the workstation, as the screens show or key rows by them: its network address, the
// operating-system line and memory size of the about box, and its registered owner and
// organisation.
#include <QString>
#include <vector>

namespace torva::platform {

// One IPv4 address of a network interface: the interface's flags (IFF_UP, IFF_LOOPBACK, ...) and
// the address in host byte order.
struct InterfaceAddress {
    unsigned int flags = 0;
    quint32 ipv4 = 0;
};

// The workstation's address among its interfaces' addresses, in the order the system lists them:
// the first address of an interface that is up and not the loopback, in dotted form, else
// "127.0.0.1". Screens that keep rows per workstation key them by this text.
QString workstationAddressOf(const std::vector<InterfaceAddress>& addresses);
// The same choice over the interfaces the system lists now (getifaddrs).
QString workstationAddress();

// The operating-system line: the PRETTY_NAME of osRelease (else "Linux"), a line break, ten blanks
// and the kernel release as formatKernelRelease gives it.
QString operatingSystemLine(const QString& osRelease = QStringLiteral("/etc/os-release"));
// "6.1.0" gives "6.1 (Build 0)"; "6.1.0-18-amd64" gives "6.1 (Build 0: 18-amd64)"; a release
// without three numbers is returned as it stands.
QString formatKernelRelease(const QString& release);

// Total physical memory in bytes; 0 when it cannot be read.
quint64 totalMemoryBytes();
// Bytes as kilobytes with thousands separators: "8,167,560 KB".
QString formatKilobytes(quint64 bytes);

struct MachineOwner {
    QString owner, organisation;
};
// REGISTERED_OWNER and REGISTERED_ORGANIZATION of machineInfo; empty when absent.
MachineOwner machineOwner(const QString& machineInfo = QStringLiteral("/etc/machine-info"));

}  // namespace torva::platform
