#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A request of the desktop shell: "[open("path")]", "[print("path")]" or
// "[printto("path","printer","driver","port")]", exactly so: no spaces outside the quotes, one
// request per string. Inside the quotes every character stands for itself except the quote,
// which is written twice.
struct ShellRequest {
    enum Verb { open, print, printTo };

    Verb verb = open;
    QString path;
    QString printer;
    QString driver;
    QString port;

    bool operator==(const ShellRequest&) const = default;

    // Null for anything that is not one of the three forms, or whose path is not absolute.
    static std::optional<ShellRequest> Parse(const QString& command);
    // The request string for the verb named "open", "print" or "printto"; null for another name.
    static std::optional<QString> Format(const QString& verbName, const QStringList& arguments);
};
