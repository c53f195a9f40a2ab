/*
 * Checks the text edits that put an application's id first among a type's defaults in a
 * mimeapps.list and take it out again. The first test runs each row of the table through
 * AddDefault or RemoveDefault and compares the whole result. The second adds and then removes,
 * handing the Addition that AddDefault filled in to RemoveDefault, and expects the original text
 * back. Everything happens on byte arrays in memory, so no user's file is read or written.
 */
#include "platform/desktop/MimeAppsDefaults.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Picks the function that a row exercises: AddDefault or RemoveDefault.
enum class Edit { Add, Remove };
// How much of the text the addition made, from least to most: the id in a line that was there, the
// type's line in a section that was there, or the section with the line. It decides what a removal
// leaves of a section whose only line is model/vrml=Model.Document.desktop; and nothing else: Id
// keeps the header and an emptied model/vrml=, Line keeps the header alone, and Section leaves
// nothing.
enum class Added { Id, Line, Section };

// One edit and its outcome. Rows that add leave out the last member, which only a removal depends
// on.
struct DefaultsCase {
    const char* name;
    Edit edit;
    // The list before the edit, with its line ends and spacing exactly as a user may have them; ""
    // stands for a missing file.
    const char* text;
    // The complete text after the edit, not just the changed line, so that damage to comments,
    // other sections or line ends shows up too.
    const char* expected;
    // For a removal: what the addition brought, as registration records it.
    Added added = Added::Id;
};

// Each edit of model/vrml's defaults by Model.Document.desktop, on the mimeapps.list text
// that a user may have.
const DefaultsCase kDefaultsCases[] = {
    {"no file: a section with the line is the whole file", Edit::Add, "",
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\n"},
    {"no file: stays empty", Edit::Remove, "", ""},
    {"no section: one is added after the comments", Edit::Add, "# set by hand\n",
     "# set by hand\n[Default Applications]\nmodel/vrml=Model.Document.desktop;\n"},
    {"another section only: it comes first, untouched", Edit::Add, "[Added Associations]\ntext/plain=other.desktop;\n",
     "[Added Associations]\ntext/plain=other.desktop;\n[Default Applications]\nmodel/vrml=Model.Document.desktop;\n"},
    {"another section only: nothing to remove", Edit::Remove, "[Added Associations]\nmodel/vrml=Model.Document.desktop;\n",
     "[Added Associations]\nmodel/vrml=Model.Document.desktop;\n"},
    {"our section with other types: the type's line goes first", Edit::Add,
     "[Default Applications]\ntext/plain=other.desktop;\n",
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\ntext/plain=other.desktop;\n"},
    {"our section with other types: nothing to remove", Edit::Remove,
     "[Default Applications]\ntext/plain=Model.Document.desktop;\n",
     "[Default Applications]\ntext/plain=Model.Document.desktop;\n"},
    {"the type listed with other ids: ours is put first", Edit::Add,
     "[Default Applications]\nmodel/vrml=other.desktop;third.desktop;\n",
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;other.desktop;third.desktop;\n"},
    {"the type listed with other ids: ours goes, theirs keep their order", Edit::Remove,
     "[Default Applications]\nmodel/vrml=other.desktop;Model.Document.desktop;third.desktop;\n",
     "[Default Applications]\nmodel/vrml=other.desktop;third.desktop;\n"},
    // Registration adds only where no listed default is installed, which ours then is: an id
    // already listed is put first once more rather than moved.
    {"ours already first: put first once more", Edit::Add,
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;other.desktop;\n",
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;Model.Document.desktop;other.desktop;\n"},
    {"ours already first: the next becomes the default", Edit::Remove,
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;other.desktop;\n",
     "[Default Applications]\nmodel/vrml=other.desktop;\n"},
    {"the only id: its line and the emptied section that it came with go", Edit::Remove,
     "[Added Associations]\ntext/plain=other.desktop;\n[Default Applications]\nmodel/vrml=Model.Document.desktop;\n",
     "[Added Associations]\ntext/plain=other.desktop;\n", Added::Section},
    {"the only id: the user's blank line stays when the section goes", Edit::Remove,
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\n\n[Added Associations]\ntext/plain=other.desktop;\n",
     "\n[Added Associations]\ntext/plain=other.desktop;\n", Added::Section},
    {"the only id: a section that the user made stays", Edit::Remove,
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\n", "[Default Applications]\n", Added::Line},
    {"only the id: a line that the user had stays, emptied", Edit::Remove,
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\n", "[Default Applications]\nmodel/vrml=\n"},
    {"the only id of the only section: nothing is left", Edit::Remove,
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\n", "", Added::Section},
    {"other sections and comments are kept", Edit::Remove,
     "# set by hand\n[Added Associations]\nmodel/vrml=Model.Document.desktop;\n\n[Default Applications]\n"
     "# mine\nmodel/vrml=Model.Document.desktop;\ntext/plain=other.desktop;\n[Removed Associations]\n"
     "model/vrml=third.desktop;\n",
     "# set by hand\n[Added Associations]\nmodel/vrml=Model.Document.desktop;\n\n[Default Applications]\n"
     "# mine\ntext/plain=other.desktop;\n[Removed Associations]\nmodel/vrml=third.desktop;\n", Added::Line},
    {"other sections and comments are kept when adding", Edit::Add,
     "# set by hand\n[Default Applications]\n# mine\ntext/plain=other.desktop;\n[Removed Associations]\n"
     "model/vrml=third.desktop;\n",
     "# set by hand\n[Default Applications]\nmodel/vrml=Model.Document.desktop;\n# mine\ntext/plain=other.desktop;\n"
     "[Removed Associations]\nmodel/vrml=third.desktop;\n"},
    {"no final line feed: the edited file still has none", Edit::Add,
     "[Default Applications]\ntext/plain=other.desktop;",
     "[Default Applications]\nmodel/vrml=Model.Document.desktop;\ntext/plain=other.desktop;"},
    {"no final line feed: ours is removed from the last line", Edit::Remove,
     "[Default Applications]\nmodel/vrml=other.desktop;Model.Document.desktop;",
     "[Default Applications]\nmodel/vrml=other.desktop;"},
    {"spacing around the equals sign is kept", Edit::Add, "[Default Applications]\nmodel/vrml = other.desktop;\n",
     "[Default Applications]\nmodel/vrml = Model.Document.desktop;other.desktop;\n"},
    {"CRLF line ends: the added line takes them", Edit::Add, "[Default Applications]\r\ntext/plain=other.desktop;\r\n",
     "[Default Applications]\r\nmodel/vrml=Model.Document.desktop;\r\ntext/plain=other.desktop;\r\n"},
    {"no final line feed and no section: the file is kept as it is", Edit::Remove,
     "[Added Associations]\ntext/plain=other.desktop;", "[Added Associations]\ntext/plain=other.desktop;"},
};

} // namespace

// A removal cannot tell from the text alone whether the user or the addition made an emptied line
// or section, so each removing row brings its own record of that. Rows with the same text and
// different records therefore expect different results.
TEST(MimeAppsDefaults, AddAndRemoveEditOnlyTheTypesDefaults)
{
    // The texts in the table spell out this type and the id below, so a change to either has to be
    // made there as well.
    const QString type = QStringLiteral("model/vrml");
    const QString id = QStringLiteral("Model.Document.desktop");
    for (const DefaultsCase& c : kDefaultsCases) {
        // The names hold spaces and punctuation, which a trace may carry but a test name may not;
        // this is why the rows share one test.
        SCOPED_TRACE(c.name);
        const QByteArray text(c.text);
        MimeAppsDefaults::Addition addition;
        // A new section comes with a new line, so Section sets both flags, Line sets this one
        // only, and Id sets neither.
        addition.line = c.added != Added::Id;
        addition.section = c.added == Added::Section;
        // Adding takes the record by pointer, to fill it in, while removing only reads it. For a
        // row that adds, the returned text is checked and the record is not.
        const QByteArray edited = c.edit == Edit::Add ? MimeAppsDefaults::AddDefault(text, type, id, &addition)
                                                      : MimeAppsDefaults::RemoveDefault(text, type, id, addition);
        // Compared as bytes, so a line feed turned into CRLF or a lost final line feed counts as a
        // difference.
        EXPECT_EQ(edited, QByteArray(c.expected));
    }
}

// Whatever the user's list holds, taking the default out again gives back its bytes exactly.
TEST(MimeAppsDefaults, RemovingWhatWasAddedGivesBackTheUsersBytes)
{
    // Texts that a careless edit would tidy up: no final line feed, CRLF line ends, spaces around
    // the equals sign, bytes that are not valid UTF-8, a section that occurs twice, and a line for
    // the type that lists nothing. A pass through QString would replace the invalid bytes, so the
    // edits have to work on the bytes themselves.
    const char* const texts[] = {
        "",
        "# only a comment",
        "# only a comment\n",
        "[Added Associations]\r\ntext/plain = other.desktop;\r\n",
        "[Added Associations]\ntext/plain=other.desktop;",
        "[Default Applications]",
        "[Default Applications]\r\n",
        "[Default Applications]\nimage/png = \xff\xfeviewer.desktop;\ntext/plain=other.desktop;",
        "[Default Applications]\nmodel/vrml = gone.desktop;\n\n[Removed Associations]\nmodel/vrml=third.desktop;",
        "[Default Applications]\nmodel/vrml=\n",
        "[Default Applications]\ntext/plain=a;\n[Added Associations]\n[Default Applications]\n# mine\n",
        "\xc3(\r\n[Default Applications]\r\n\r\n",
    };
    const QString type = QStringLiteral("model/vrml");
    const QString id = QStringLiteral("Model.Document.desktop");
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A fresh record for each text, so that what one addition noted cannot steer the removal
        // from the next.
        MimeAppsDefaults::Addition addition;
        const QByteArray added = MimeAppsDefaults::AddDefault(text, type, id, &addition);
        // Without this check, an addition that changed nothing would pass the round trip below.
        // Two spellings are accepted because a line that is already there keeps its spacing:
        // model/vrml = gone.desktop; becomes model/vrml = Model.Document.desktop;gone.desktop;
        // while a new line has no spaces.
        EXPECT_TRUE(added.contains("model/vrml=Model.Document.desktop;") || added.contains("model/vrml = Model.Document.desktop;"))
            << added.toStdString();
        // The record has to come from the addition just made. For the text with an empty
        // model/vrml= line it must say that the line was already there; otherwise the removal
        // would take the user's line along with the id.
        EXPECT_EQ(MimeAppsDefaults::RemoveDefault(added, type, id, addition), QByteArray(text));
    }
}
