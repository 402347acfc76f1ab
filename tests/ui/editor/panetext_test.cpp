/*
 * Checks that text shown in a QPlainTextEdit comes back with the characters the widget would
 * change still in place. The parameterized tests open a pair of language files with one awkward
 * target value, then compare what is stored and saved after a visit or some typing. The
 * PaneTextEdits tests use no editor window: set() receives the original together with the raw text
 * the widget made of it, and text() turns later raw text back into the original plus the edits.
 */
#include "editorfixture.h"

#include "core/editor/panetext.h"
#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/utf8.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {
struct PaneCase
{
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    // Some literals are split because a hex escape takes in as many hex digits as follow: "\xa8b"
    // would be read as one number, "\xa8" "b" is a byte and a letter.
    const char *value; // the target value as stored in the file (UTF-8, escaped)
};

// Characters real language files carry that a text widget does not give back as it took them.
const PaneCase PaneCases[] = {
    {"NoBreakSpace", "Fichier\xc2\xa0:"},
    {"NarrowNoBreakSpace", "Quoi\xe2\x80\xaf?"},
    {"FigureSpace", "1\xe2\x80\x87"
                    "000"},
    {"LineSeparator", "a\xe2\x80\xa8"
                      "b"},
    {"ParagraphSeparator", "a\xe2\x80\xa9"
                           "b"},
    {"SoftHyphen", "Datei\xc2\xad"
                   "name"},
    {"ZeroWidth", "a\xe2\x80\x8b"
                  "b\xe2\x80\x8c"
                  "c\xe2\x80\x8d"
                  "d\xe2\x81\xa0"
                  "e"},
    {"ByteOrderMarkInside", "a\xef\xbb\xbf"
                            "b"},
    {"BidiMarks", "\xe2\x80\x8e"
                  "a\xe2\x80\x8f\xe2\x80\xaa"
                  "b\xe2\x80\xab"
                  "c\xe2\x80\xac"
                  "d\xe2\x80\xad"
                  "e\xe2\x80\xae"},
    {"TabAndBlanksBeforeBreak", "a\tb  \\nc"},
    {"CombiningMark", "e\xcc\x81t\xc3\xa9"},
    {"SurrogatePair", "smile \xed\xa0\xbd\xed\xb8\x80"},
    {"LineBreakEscapes", "one\\ntwo\\n\\nthree"},
    {"BreakAtEnds", "\\nx\\n"},
    {"EverythingTogether", "\xc2\xa0\\n\xe2\x80\xa8\xc2\xad\\n\xe2\x80\xa9"},
};

class PaneTextTest : public EditorTest, public ::testing::WithParamInterface<PaneCase>
{
public:
    // Both files have to be written before a test calls start(). Key K carries the value under
    // test, and key A gives the editor another row to move to.
    void SetUp() override
    {
        EditorTest::SetUp();
        dir.write(QStringLiteral("German.lng"),
                  CrLfLines({"[General]", "LangID=1031", "", "[T]", "A=Erste", "K=Quelle"}));
        dir.write(QStringLiteral("English.lng"),
                  QByteArray("[General]\r\nLangID=1033\r\n\r\n[T]\r\nA=First\r\nK=") +
                      GetParam().value + "\r\n");
    }
    QString stored() const { return QString::fromUtf8(GetParam().value); }
    void save() { QTest::keyClick(window->targetPane(), Qt::Key_S, Qt::ControlModifier); }
    QByteArray target() const { return dir.read(QStringLiteral("English.lng")); }
};

// The value as the loader stores it (the file's bytes decoded, surrogate pairs included).
QString StoredValue(EditorSession &state)
{
    // Row 2 is key K; row 1, to which the tests move away, is key A.
    return state.doc().PhraseTable().target(2);
}
} // namespace

TEST_P(PaneTextTest, VisitedWithoutTypingSavesTheModelsBytes)
{
    start();
    const QString model = StoredValue(state());
    save();
    // The baseline is the editor's own output before the row is visited, not the bytes written in
    // SetUp, so a change that saving itself makes does not count against the pane.
    const QByteArray unvisited = target();

    // Entering the row fills the pane and leaving it is the moment an unwanted change could reach
    // the table.
    moveTo(2);
    moveTo(1);
    EXPECT_FALSE(state().TargetModified);
    // The expected value goes through the codec too, so escapes may take the codec's own form, but
    // no character may be lost.
    EXPECT_EQ(StoredValue(state()), EncodePhraseText(DecodePhraseText(model)));
    save();
    // Hex makes invisible characters readable when the comparison fails.
    EXPECT_EQ(target().toHex(' ').toStdString(), unvisited.toHex(' ').toStdString());
}

TEST_P(PaneTextTest, TypingKeepsEveryUntouchedCharacter)
{
    start();
    const QString model = StoredValue(state());
    moveTo(2);
    type(QStringLiteral("x"));
    moveTo(1);
    // The x is expected after the last character, so moveTo must leave the cursor at the end:
    // "Fichier", no-break space, ":" becomes the same text followed by x.
    const QString expected = EncodePhraseText(DecodePhraseText(model) + QLatin1Char('x'));
    EXPECT_EQ(StoredValue(state()), expected);
    EXPECT_TRUE(state().TargetModified);
    save();
    // The line breaks on both sides make the whole line match, so leftovers after the value would
    // fail.
    EXPECT_TRUE(target().contains("\r\nK=" + EncodeUtf8(expected) + "\r\n"))
        << target().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Characters, PaneTextTest, ::testing::ValuesIn(PaneCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Edits inside the text: what the user typed takes CR LF breaks, the rest stays as it was set.
TEST(PaneTextEdits, ChangesInsideKeepTheRest)
{
    QPlainTextEdit pane;
    PaneText text;
    const QString original = QStringLiteral("a\u00a0b\r\nc\u2028d\re");
    pane.setPlainText(original);
    // This must follow setPlainText, because the second argument is the raw text the widget made
    // from the original.
    text.set(original, pane.document()->toRawText());
    EXPECT_EQ(text.text(pane.document()->toRawText()), original);

    QTextCursor cursor(pane.document());
    cursor.setPosition(3); // after "a\u00a0b"
    cursor.insertText(QStringLiteral("X"));
    EXPECT_EQ(text.text(pane.document()->toRawText()), QStringLiteral("a\u00a0bX\r\nc\u2028d\re"));

    // The new break comes back as CR LF in front of the old one, while the U+2028 and the lone CR
    // further on stay as they were.
    cursor.insertBlock(); // Enter typed by the user
    EXPECT_EQ(text.text(pane.document()->toRawText()),
              QStringLiteral("a\u00a0bX\r\n\r\nc\u2028d\re"));

    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
    EXPECT_EQ(text.text(pane.document()->toRawText()),
              QStringLiteral("a\u00a0bX\r\n\r\nc\u2028d\r"));

    pane.clear();
    EXPECT_EQ(text.text(pane.document()->toRawText()), QString());
}

// Edits in several places of a long text: everything between them stays as it was set.
TEST(PaneTextEdits, SeveralEditsKeepEverythingBetween)
{
    QPlainTextEdit pane;
    PaneText text;
    QString original;
    // Rounds 0 to 9 add 5 characters each and rounds 10 to 99 add 6. A lone CR is one character in
    // the original and one block break in the widget, so positions agree in both.
    for (int i = 0; i < 200; ++i)
        original += QStringLiteral("w\u00a0%1\r\u2028").arg(i);
    pane.setPlainText(original);
    text.set(original, pane.document()->toRawText());
    QTextCursor cursor(pane.document());
    cursor.setPosition(10);
    cursor.insertText(QStringLiteral("A"));
    cursor.setPosition(500);
    // With the "A" in front, this is index 499 of the original: round 84 starts at 50 + 74 * 6 =
    // 494, so the U+2028 that ends it is deleted.
    cursor.deleteChar();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Z"));
    // The edits are repeated from the back to the front, so that none of them shifts the index of
    // the next.
    QString expected = original;
    expected.append(QLatin1Char('Z'));
    expected.remove(499, 1); // position 500 counts the "A" inserted before it
    expected.insert(10, QLatin1Char('A'));
    EXPECT_EQ(text.text(pane.document()->toRawText()), expected);
}
