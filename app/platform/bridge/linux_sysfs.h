#pragma once

#include <QString>

#include <optional>

// What /sys/class/net says about one network interface. Every reader takes the
// class folder ("<root>/sys/class/net"), so a fixture tree can stand in for the kernel.

// "wifi" for a wireless device, "cellular" for a WWAN device, "ethernet" for another
// device of link type 1, "other" otherwise. Pure: the inputs are the facts read.
QString classifyLink(bool wireless, const QString &typeText, const QString &ueventText);

// True for a safe single path element that the kernel could have named an interface.
bool isPlainInterfaceName(const QString &name);

// The interface carries traffic: operstate "up", or "unknown" (drivers that do not
// report it, such as tunnels) with the administrative flag up and a carrier.
bool interfaceIsUp(const QString &classNetDir, const QString &name);

// The kind of the interface, as classifyLink decides it from the files.
QString interfaceKind(const QString &classNetDir, const QString &name);

// The link rate in Mbit/s; absent when unknown (the kernel gives -1, 0 or an error).
std::optional<double> interfaceSpeedMbps(const QString &classNetDir, const QString &name);

std::optional<int> interfaceIndex(const QString &classNetDir, const QString &name);

// The name of the driver behind the interface, absent for virtual devices.
std::optional<QString> interfaceDriver(const QString &classNetDir, const QString &name);

// The interface sits on a device of its own (a network card, a Wi-Fi radio, a USB
// modem), unlike bridges, veths, tunnels and other interfaces made in software.
bool interfaceHasDevice(const QString &classNetDir, const QString &name);

// The interface whose index is `index`, found by the kernel's own listing.
std::optional<QString> interfaceNameForIndex(const QString &classNetDir, int index);
