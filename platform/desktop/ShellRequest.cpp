/*
 * Turns request strings into ShellRequest values and back, with one table giving both directions
 * the verb names and argument counts. Parse walks the string once from left to right, sharing its
 * position with ReadQuoted, and gives up with null at the first mismatch, so no partly filled
 * request gets out. Format doubles the quotes that ReadQuoted later undoubles, but leaves it to
 * Parse to insist on an absolute path.
 */
#include "ShellRequest.h"

namespace {

struct VerbForm {
    const char* name;
    ShellRequest::Verb verb;
    qsizetype arguments;
};

constexpr VerbForm kForms[] = {
    {"open", ShellRequest::open, 1},
    {"print", ShellRequest::print, 1},
    {"printto", ShellRequest::printTo, 4},
};

const VerbForm* FindForm(const QString& name)
{
    for (const VerbForm& form : kForms)
        if (name == QLatin1String(form.name))
            return &form;
    return nullptr;
}

// Reads a quoted argument starting at command[pos] (the opening quote); moves pos behind it.
std::optional<QString> ReadQuoted(const QString& command, qsizetype& pos)
{
    if (pos >= command.size() || command[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString value;
    for (++pos; pos < command.size(); ++pos) {
        if (command[pos] != QLatin1Char('"')) {
            value += command[pos];
            continue;
        }
        // Two quotes in a row stand for one and the value goes on: "a""b" yields a"b. A single
        // quote ends the value.
        if (pos + 1 < command.size() && command[pos + 1] == QLatin1Char('"')) {
            value += QLatin1Char('"');
            ++pos;
            continue;
        }
        ++pos;
        return value;
    }
    // The text ran out before a closing quote.
    return std::nullopt;
}

QString Quoted(QString value)
{
    return QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

std::optional<ShellRequest> ShellRequest::Parse(const QString& command)
{
    if (!command.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype open = command.indexOf(QLatin1Char('('));
    if (open < 0)
        return std::nullopt;
    // The name lies between the bracket and the parenthesis: in [open( the parenthesis is at 5, so
    // 4 characters are taken from 1.
    const VerbForm* form = FindForm(command.mid(1, open - 1));
    if (!form)
        return std::nullopt;
    QStringList arguments;
    qsizetype pos = open + 1;
    while (true) {
        std::optional<QString> argument = ReadQuoted(command, pos);
        if (!argument)
            return std::nullopt;
        arguments.append(*argument);
        // A comma must be followed at once by another quoted argument, or the next ReadQuoted
        // fails.
        if (pos < command.size() && command[pos] == QLatin1Char(',')) {
            ++pos;
            continue;
        }
        break;
    }
    // The program's folder is not the client's: only an absolute path names the client's file.
    if (command.mid(pos) != QLatin1String(")]") || arguments.size() != form->arguments ||
        !arguments[0].startsWith(QLatin1Char('/')))
        return std::nullopt;
    ShellRequest request;
    request.verb = form->verb;
    request.path = arguments[0];
    if (form->verb == printTo) {
        request.printer = arguments[1];
        request.driver = arguments[2];
        request.port = arguments[3];
    }
    return request;
}

std::optional<QString> ShellRequest::Format(const QString& verbName, const QStringList& arguments)
{
    const VerbForm* form = FindForm(verbName);
    if (!form)
        return std::nullopt;
    QStringList quoted;
    // The table decides the count: missing arguments become "" and surplus ones are dropped.
    for (qsizetype i = 0; i < form->arguments; ++i)
        quoted.append(Quoted(arguments.value(i)));
    return QLatin1Char('[') + verbName + QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QStringLiteral(")]");
}
