#pragma once
// What the commands print: a plain-text table for people, or one JSON document (made with
// QJsonDocument) for programs. Text from the site goes to a terminal here, so the plain-text
// forms replace its control characters (PrintableText); JSON escapes them itself.

#include <QJsonObject>
#include <ostream>
#include <span>

#include "session/AllLists.h"
#include "session/FindEverywhere.h"
#include "session/FindMe.h"
#include "session/Matching.h"
#include "session/Session.h"
#include "site/Catalogue.h"

namespace vr {

// The catalogue entries: index (from 0), places, title and list address.
void PrintCatalogue(std::span<const TSourceSingle> entries, bool json, std::ostream& out);

// The counts of a cross-matching, its three files and what it means for the budget places.
void PrintMatch(const MatchFigures& figures, const ResultFiles& files, bool json,
                std::ostream& out);

// Where a name stands in both lists; with `json`, the keys of `history` are added.
void PrintFind(const FindResult& found, bool json, std::ostream& out,
               const QJsonObject& history = {});

// Where a name (`name` as given, UTF-8) stands on every list of the catalogue: a line per line
// holding it, or one JSON object with the keys name, specialties, failed, matches.
void PrintFindEverywhere(const std::string& name, const EverywhereResult& found, bool json,
                         std::ostream& out);

enum class OverlapForm {
    Pairs,   // the specialties, then one line per two of them with both counts
    Matrix,  // the specialties, then the matrix of counts (one column per specialty)
    Json,
};

// The specialties of an overlap map and the lines each two of them share.
void PrintOverlap(const OverlapMap& map, OverlapForm form, std::ostream& out);

}  // namespace vr
