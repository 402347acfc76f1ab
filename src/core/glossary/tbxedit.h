#pragma once

#include "tbx.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Terms and concepts added to a TBX file read, put into its own bytes: every byte of the file
// stays, in order, so definitions, notes, the header and anything else we do not read are kept
// as written. `terms` go to the concepts read (an index into GlossaryRead::concepts), into the
// language section of the same xml:lang or a new one at the end of the entry; `concepts` go at
// the end of the body. New elements follow the file's form (TBX 2 or 3) and, where it puts
// each element on a line of its own, its indentation and line ends.
struct TbxAdditions
{
    std::vector<std::pair<int, GlossaryTerm>> terms;
    std::vector<GlossaryConcept> concepts;
};

// The bytes with the additions in; empty and `error` ("… not UTF-8 …", "… has no <body> …")
// when they cannot go in.
QByteArray InsertIntoTbx(const QByteArray &data, const TbxLayout &layout,
                         const TbxAdditions &additions, QString &error);
