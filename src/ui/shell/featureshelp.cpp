/*
 * Makes the Features part of the help document, as HTML, from a constant table of pages.
 * FeaturesHelp writes a paragraph of links and then a section for each page, sending the page's
 * body through Expanded on the way. Expanded puts in the user's folders first and then, through
 * the caller's callback, the wording for each command named in braces. The callback is the only
 * tie to the menus, so this code needs no window.
 */
#include "featureshelp.h"

#include "core/memory/translationmemory.h"
#include "core/safety/recoveryjournal.h"
#include "core/spelling/personalwordlist.h"

#include <QDir>
#include <QRegularExpression>

namespace {
// One page: its anchor, its title and its text, with commands named in braces and the
// folders of the user's data as %MEMORY%, %WORDS% and %RECOVERY%.
struct Page
{
    // Written without the "#". It becomes the id of the page's heading and the target of its link
    // in the contents, and other bodies may link to it, as the Problems page does with
    // "#f-review". Nothing checks such links, so change them together with the id.
    const char *id;
    // Goes into the link and the heading unescaped and is read as Latin-1, so keep it to ASCII and
    // write special characters as HTML entities.
    const char *title;
    // HTML, read as UTF-8. Markup characters in the running text must be escaped by hand, as in
    // "&lt;target file&gt;", because Expanded escapes only the folders it inserts.
    const char *body;
};

// The order here is the order of both the links and the sections. CommandsHelp looks up the names
// in braces by the exact objectName of a menu action or its submenu, so renaming one there means
// changing it here too.
const Page Pages[] = {
    {"f-save", "Saving and what changes in the target file",
     "<p>{SaveTargetLanguage1} writes the target file in place. The first save of a target "
     "writes <b>every key of the master file</b> into it, empty where there is no translation "
     "yet, and writes each value trimmed of the spaces around it, as Tellora reads it. A "
     "target written by hand or by another tool therefore changes in many lines at its first "
     "save, and only there: a team commits that change once, on its own, and later saves "
     "change only the lines that were edited.</p>"
     "<p>While you type, unsaved work is kept in a recovery journal in <code>%RECOVERY%</code>; "
     "after a crash the next start offers it back. A target changed on disk by another program "
     "is noticed before a save overwrites it.</p>"},
    {"f-folders", "Opening a folder of language files",
     "<p>{OpenFolder} chooses any folder that holds <code>*.lng</code> files and then asks for "
     "the pair in it; {SelectLanguage1} chooses another pair in the folder of the open one. "
     "{RecentFolders} lists the folders opened before.</p>"},
    {"f-undo", "Undo",
     "<p>Every change to the translations is one step: typing in a row, a replace, a fill from "
     "the memory, a confirmation. {Undo1} and {Redo1} go back and forth; {RevertRow1} gives the "
     "shown row back the text it had when the pair was loaded, {RevertToSaved1} takes every "
     "row back to the last save. "
     "{CopySource1} puts the source text into the target pane. The steps are kept for the "
     "session only.</p>"},
    {"f-find", "Finding one's way: Go to Key, the filter, the Keys panel",
     "<p>{GoToKey1} jumps to a row by the name of its key (<code>section:key</code> or "
     "<code>key</code>). "
     "{Filter1} shows the filter bar above the table: type a text, tick regular expressions, "
     "or show only rows in one state (untranslated, with problems, source changed...) or one "
     "section; <kbd>Tab</kbd> goes on to the table. {Keys1} shows the section and key of every "
     "place the current phrase is used. "
     "{Statistics1} counts the phrases of the file and of every section, with how much of "
     "each is translated.</p>"
     "<p>The window remembers its size, panels, filter and the last row of each pair in the "
     "section <code>[Window]</code> of <code>glossmith.ini</code>.</p>"},
    {"f-problems", "Problems: checks of the translations",
     "<p>Each translation is checked against its source: placeholders (<code>%s</code>, "
     "<code>%d</code>), escapes, accelerator keys, spaces at the ends, punctuation, the "
     "glossary, and more; {Checks1} turns each check on or off. {Problems1} shows the panel "
     "of every finding; <kbd>Enter</kbd> on a finding goes to its row. {FindNextProblem1} and "
     "{FindPreviousProblem1} move between rows with problems from the target pane. A finding "
     "that is right after all can be ignored from the panel's context menu; the ignore is kept "
     "in the review record (see <a href=\"#f-review\">source changes</a>).</p>"},
    {"f-memory", "Translation memory and suggestions",
     "<p>The memory learns the translations of every pair you open and save. It is a "
     "database of your own, shared by all your pairs: <code>%MEMORY%</code> (the key "
     "<code>Database</code> in the "
     "section <code>[Memory]</code> of <code>glossmith.ini</code> or the environment variable "
     "<code>GLOSSMITH_MEMORY</code> name another file). {ShowSuggestions1} shows the "
     "Suggestions panel: the row's translations in the other language files of the folder, "
     "then similar phrases from the memory with how alike they are, numbered; "
     "<kbd>Ctrl</kbd>+<kbd>1</kbd> to <kbd>Ctrl</kbd>+<kbd>9</kbd> put a suggestion into the "
     "target pane. {SearchMemory1} finds a word or phrase in everything the memory holds. "
     "{FillMemoryFromFolder1} teaches it the language files of a folder, "
     "{FillEmptyFromMemory1} fills the empty rows whose source the memory knows "
     "exactly.</p>"},
    {"f-glossary", "Glossary",
     "<p>The project glossary is <code>glossary.tbx</code> (TBX) in the folder of the source "
     "file; it is read when present and is meant to be committed with the language files. Its "
     "terms are marked in the source pane and listed with their agreed translations at the top "
     "of the Suggestions panel, and the glossary check finds rows that miss them. "
     "{AddTerm1} adds the words selected in the source pane, with those selected in the "
     "target pane as their translation; {ImportGlossary1} adds the terms of a CSV file, and "
     "{ChooseGlossary1} reads another glossary for the session.</p>"},
    {"f-spelling", "Spelling",
     "<p>{CheckSpelling1} underlines unknown words in the target pane with the Hunspell "
     "dictionary of the target language (installed with the system's dictionary packages); "
     "{SpellingDictionary1} picks another one for this target. The <kbd>Menu</kbd> key or "
     "<kbd>Shift</kbd>+<kbd>F10</kbd> in the target pane opens the suggestions for the word at "
     "the cursor, with <i>Add to Dictionary</i> and <i>Ignore All</i>. Added words go to your "
     "personal word list, one file per language in <code>%WORDS%</code>.</p>"},
    {"f-review", "Source changes and the review record",
     "<p>When the master text of a key changes after it was translated, its translation may be "
     "out of date. {TrackSourceChanges1} keeps, per target, the review record "
     "<code>.glossmith/&lt;target file&gt;.review</code> beside the target file: which source "
     "text each translation was made for, and the findings ignored. It is a small text file "
     "meant to be committed with the language files, so the whole team shares it; without it "
     "the git history of the files is read. Rows whose source changed are marked, show the old "
     "and the new source under the source pane, and are counted in the status bar. "
     "{NextSourceChange1} goes to the next one; {ConfirmTranslation1} says the translation "
     "still fits.</p>"},
};

// Takes the text by value because the folder pass changes it in place. The command pass then
// copies it piece by piece into a new string. In "a {Undo1} b" the match runs from 2 to 9: "a "
// and the command's wording are added, from becomes 9, and the last line adds " b".
QString Expanded(QString text, const std::function<QString(const QString &)> &command)
{
    // Folder names may hold "&" or other markup characters, hence the escaping. These replacements
    // come before the command pass, so the wording the callback returns is not searched for the
    // markers. Other percent signs in the bodies, such as "%s", stay as they are.
    text.replace(QStringLiteral("%MEMORY%"),
                 QDir::toNativeSeparators(TranslationMemory::DefaultPath()).toHtmlEscaped());
    text.replace(QStringLiteral("%WORDS%"),
                 QDir::toNativeSeparators(PersonalWordList::defaultFolder()).toHtmlEscaped());
    text.replace(QStringLiteral("%RECOVERY%"),
                 QDir::toNativeSeparators(RecoveryJournal::DefaultFolder()).toHtmlEscaped());
    // Only letters and digits may stand between the braces; "{}" or "{two words}" stays plain
    // text. Being static, the pattern is built once, at the first call.
    static const QRegularExpression name(QStringLiteral("\\{([A-Za-z0-9]+)\\}"));
    QString out;
    qsizetype from = 0;
    // The matches hold positions in text, which therefore must not change during the loop; that is
    // why the result grows in out.
    for (const QRegularExpressionMatch &m : name.globalMatch(text)) {
        const QString shown = command(m.captured(1));
        // An empty answer means that the command is unknown or not shown in the menus. Its name
        // then stays in the help with its braces, where it can be noticed, instead of leaving a
        // gap in the sentence.
        out += text.mid(from, m.capturedStart() - from) + (shown.isEmpty() ? m.captured() : shown);
        from = m.capturedEnd();
    }
    // Adds what follows the last match, or the whole text when there was none, as from is then
    // still 0.
    return out + text.mid(from);
}
} // namespace

// The callback gets the bare name without braces and must return finished HTML, since its answer
// is inserted unescaped. It is called once for each mention, so a command named twice is looked up
// twice, and it is not kept after the return.
QString FeaturesHelp(const std::function<QString(const QString &name)> &command)
{
    QString html = QStringLiteral("<h2 id=\"features\">Features</h2>\n<p>");
    QStringList contents;
    // The links are gathered in a list first, so that join() puts the separator between them and
    // none after the last.
    for (const Page &page : Pages)
        contents << QStringLiteral("<a href=\"#%1\">%2</a>")
                        .arg(QLatin1String(page.id), QLatin1String(page.title));
    html += contents.join(QStringLiteral(" &middot;\n")) + QStringLiteral("</p>\n");
    // A single arg() call fills all three places in one pass. With chained calls, a "%1" inside an
    // inserted body or folder name would be taken for a place to fill.
    for (const Page &page : Pages)
        html += QStringLiteral("<h3 id=\"%1\">%2</h3>\n%3\n")
                    .arg(QLatin1String(page.id), QLatin1String(page.title),
                         Expanded(QString::fromUtf8(page.body), command));
    return html;
}
