#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The file version of a Windows executable or library, read from the
// VS_FIXEDFILEINFO of its version resource by our own parser, so that the
// check of a companion program's version works on any platform.
struct PeFileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;

    // "8.0.0.192"
    QString dotted() const;
    // The four numbers one after the other: "800192".
    QString digits() const;
    bool operator==(const PeFileVersion&) const = default;
};

// nullopt when the file is missing, unreadable, not a PE image or carries no
// version resource.
std::optional<PeFileVersion> readPeFileVersion(const QString& path);
