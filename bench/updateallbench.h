#pragma once

#include <QStringList>

// lngbench update-all DIR [--newer yes|no]: runs the "Update all LNG file" command over DIR,
// answering the version warning as the flag says (yes when not given), and prints its time.
int UpdateAllBench(const QStringList &args);

// lngbench export-po DIR OUT: writes the same data for gettext: OUT/German.pot from the
// master DIR/German.lng, and OUT/NAME.po from every other DIR/NAME.lng. Each phrase key
// becomes one message with the context "section:key" and the master's text as msgid.
int ExportPoBench(const QStringList &args);
