#pragma once
// The history commands' side of the command line: which lists and snapshots an operand or an
// option names, and what `history`, `changes` and `find … --history` print (plain text for
// people, one JSON document for programs). Lines are printed in UTF-8.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "session/NameOverTime.h"
#include "store/History.h"

namespace vr {

// The lists LIST names: a catalogue title (letter case ignored), a page address (a path on
// the site is taken against `siteRoot`) or a list file (as given, or as a full path).
std::vector<ListInfo> ListsNamed(const History& history, const QString& operand,
                                 const std::string& siteRoot);

// The snapshot of `list` that --from/--to names: a snapshot id (digits), or a UTC time
// ("2026-12-15T19:40:00Z", "2026-12-15 19:40", or a day "2026-12-15", meaning its end): the
// newest snapshot fetched at or before it. Throws std::runtime_error when there is none.
SnapshotId SnapshotNamed(const History& history, const ListInfo& list, const QString& value);

// What a list is called in the output: its title, else its address or path (UTF-8).
QString ListName(const ListIdentity& list);

// The snapshots of `lists`: with `json` an array of objects with the keys id, list, address,
// fetched, lines, sha256, same_as.
void PrintHistory(const History& history, const std::vector<ListInfo>& lists, bool json,
                  std::ostream& out);

// What changed: with `json` an object with the keys list, from, to ({id, fetched}), added and
// gone ([{line, place}]), moved ([{line, from, to}]) and budget_line ({from, to} or null).
void PrintChanges(const ListInfo& list, const ListChanges& changes, bool json, std::ostream& out);

// A name's place in every snapshot of a list: [{fetched, place, lines, budget}].
QJsonArray PlacesJson(const std::vector<PlaceAt>& places);
// The same as text lines under a heading "list <n> over time:".
void PrintPlaces(int list, const std::vector<PlaceAt>& places, std::ostream& out);

}  // namespace vr
