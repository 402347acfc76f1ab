#pragma once

#include "core/editor/editorsession.h"
#include "faketoolkit.h"
#include "testfiles.h"

#include <gtest/gtest.h>

// A small pair loaded through the real loader. Its rows:
//   1 "Datei öffnen" / "Open file"      keys Menu:Open, Menu:Again, Msg:Open
//   2 "Speichern" / (empty)             Menu:Save
//   3 "Beenden" / "Exit"                Menu:Quit
//   4 "Zeile eins\nZeile zwei" / (empty)  Msg:Two
//   5 "a\~b ist gleich" / "x\~y is equal"  Msg:Eq
//   6 "Ελληνικά λόγια" / (empty)         Msg:Gr
class NavigationPair : public ::testing::Test
{
public:
    static QByteArray GermanFile();
    static QByteArray EnglishFile();

protected:
    void SetUp() override;

    TestFolder dir;
    EditorSession state;
    FakeToolkit toolkit{state};
};
