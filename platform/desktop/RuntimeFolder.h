#pragma once

#include <QString>
#include <optional>

// The folder of a service's socket and lock, which only its user may enter:
// $XDG_RUNTIME_DIR/<service> when the runtime folder is as the base directory rules want it (an
// absolute path, the user's own, mode 0700), otherwise <temporary folder>/<service>-<uid>. The
// folder is made when it is missing and used only when it is the user's own folder, not a link,
// and mode 0700.
class RuntimeFolder {
public:
    // Where the folder lies, usable or not.
    static QString PathOf(const QString& service);
    // The folder, made when missing; null when there is no usable one, with the reason in `why`.
    static std::optional<QString> Make(const QString& service, QString* why = nullptr);
};
