/*
 * Carries out the commands of one run: loading the catalogue and the lists, matching two lists,
 * and fetching all of them for comparison. Page loads go through FetchOrStored, which leaves facts
 * about the latest fetch in servedStored_ and lastFetch_; the code that records a page must read
 * them before the next fetch replaces them. Titles can be resolved once StartUp has filled the
 * table and the rows. The pane, its places and its identity are kept in step by the loading
 * methods, and the view, when set, is told of the changes.
 */
#include "session/Session.h"

#include <algorithm>
#include <exception>
#include <future>
#include <map>
#include <new>
#include <set>
#include <system_error>
#include <utility>

#include "import/FileImport.h"
#include "session/ListLoading.h"
#include "site/HttpAddress.h"
#include "site/HttpClient.h"
#include "text/Cp1251.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

// The catalogue page's path on the site.
constexpr char kCataloguePath[] = "/2010/i2010i134.html";
// Items the rows start with: the 32nd title in row 1, the 31st in row 2.
constexpr int kPreselectedItem1 = 31;
constexpr int kPreselectedItem2 = 30;

}  // namespace

bool IsPageAddress(std::string_view text) {
    return text.starts_with('/') || HasScheme(text);
}

Session::Session(std::string siteRoot, PageSource pageSource, SiteAccess access)
    : siteRoot_(std::move(siteRoot)), pageSource_(std::move(pageSource)) {
    if (!pageSource_) {
        httpClient_ = std::make_unique<HttpClient>(HttpLimits{}, std::move(access));
        // The closures hold a raw pointer to the client that httpClient_ owns, so replacing the
        // client would mean replacing all three of them. With a given page source the encoding and
        // digest callbacks stay unset until their setters are called.
        pageSource_ = [client = httpClient_.get()](const std::string& address) {
            return client->FetchPage(address);
        };
        lastEncoding_ = [client = httpClient_.get()] { return client->LastContentEncoding(); };
        lastDigest_ = [client = httpClient_.get()] { return client->LastBodySha256(); };
    }
}

std::vector<PageWarning> Session::TakeWarnings() {
    // The exchange leaves the member empty, so a warning is handed out once.
    return std::exchange(warnings_, {});
}

void Session::Warn(PageWarning::Kind kind, const std::string& address, std::string encoding) {
    PageWarning warning{.kind = kind, .address = address, .contentEncoding = std::move(encoding)};
    if (view_ != nullptr) {
        view_->Warned(warning);
    }
    warnings_.push_back(std::move(warning));
}

void Session::LoadListFrom(Side side, const std::string& address, const std::string& title,
                           vr::ListPlaces places) {
    const std::string body = LoadListFromUrl(List(side), address, [this](const std::string& page) {
        return FetchOrStored(page, ListKind::Page);
    });
    // Reached only when the load did not throw, so a failed load leaves the earlier identity in
    // place.
    loadedList_[Index(side)] = ListIdentity{ListKind::Page, siteRoot_, address, title};
    // A stored copy came out of the history; recording it again would give old bytes the present
    // time.
    if (!servedStored_) {
        RecordPage(*loadedList_[Index(side)], body, LinesOf(List(side)), places);
    }
    if (List(side).LineCount() == 0) {
        Warn(PageWarning::Kind::NoListLines, address, LastEncoding());
    }
}

// Defined here because the header only declares HttpClient, and destroying the unique_ptr needs
// the complete type.
Session::~Session() = default;

std::string Session::CatalogueAddress() const {
    return siteRoot_ + kCataloguePath;
}

std::span<const TSourceSingle> Session::Entries() const {
    // Clamps the count to the table at both ends: -1 gives an empty span, and 5 with three entries
    // in the table gives three.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(sourceCount_, 0)), sources_.size());
    return std::span(sources_).first(count);
}

int Session::EntryIndex(Side side) const {
    // The vr:: prefix is needed, since this member's name hides the free function.
    return vr::EntryIndex(Row(side).items, Row(side).text);
}

void Session::StartUp() {
    ClearPanes();
    std::string catalogue;
    LoadSources(sourceCount_, sources_, CatalogueAddress(), siteRoot_,
                [this, &catalogue](const std::string& address) {
                    // Keeps the page's bytes beyond the loading call, because they are recorded
                    // below, after the entries have been read.
                    catalogue = FetchOrStored(address, ListKind::Catalogue);
                    return catalogue;
                });
    if (!servedStored_) {
        // The catalogue's lines are its titles, in page order.
        std::vector<std::string_view> titles;
        for (const TSourceSingle& entry : Entries()) {
            titles.push_back(entry.Title);
        }
        RecordPage({ListKind::Catalogue, siteRoot_, CatalogueAddress(), {}}, catalogue,
                   std::move(titles));
    }
    if (Entries().empty()) {
        Warn(PageWarning::Kind::NoCatalogueEntries, CatalogueAddress(), LastEncoding());
    }
    // Both rows are filled before either gets a selection, and the text is emptied so that no
    // title of an earlier catalogue remains.
    for (const Side side : {Side::First, Side::Second}) {
        ChooserRow& row = MutableRow(side);
        row.items = FillBox(sourceCount_, sources_);
        row.text.clear();
        if (view_ != nullptr) {
            view_->ItemsFilled(side);
        }
    }
    // With 31 items in each row, index 31 fails the size test and row 1 stays empty, while index
    // 30 still selects the last item in row 2.
    for (const auto& [side, item] :
         {std::pair{Side::First, kPreselectedItem1}, std::pair{Side::Second, kPreselectedItem2}}) {
        ChooserRow& row = MutableRow(side);
        // A shorter catalogue leaves the row without a selection and its text empty.
        if (static_cast<std::size_t>(item) < row.items.size()) {
            row.text = row.items[static_cast<std::size_t>(item)];
            if (view_ != nullptr) {
                view_->ItemSelected(side, item);
            }
        }
    }
    // Shows the places only; no list is fetched here, so listPlaces_ stays empty. The lookup goes
    // by text, so of two equal titles the first one's entry is used.
    for (const Side side : {Side::First, Side::Second}) {
        const int k = EntryIndex(side);
        if (k >= 0) {
            ShowPlaces(side, sources_.at(static_cast<std::size_t>(k)));
        }
    }
}

void Session::ClearPanes() {
    // These places describe the lists in panes 1 and 2, so they go when the panes are emptied. The
    // rows' own displayed places are kept elsewhere and stay.
    listPlaces_[0].reset();
    listPlaces_[1].reset();
    for (ListPane* pane :
         {&panes_.list1, &panes_.list2, &panes_.both, &panes_.onlyFirst, &panes_.onlySecond}) {
        pane->Clear();
    }
}

void Session::ChooserChanged(Side side, std::string text) {
    MutableRow(side).text = std::move(text);
    // The result panes are emptied before the lookup, so text that matches no title clears them
    // too, although it loads nothing.
    for (ListPane* result : {&panes_.both, &panes_.onlyFirst, &panes_.onlySecond}) {
        result->Clear();
    }
    const int k = EntryIndex(side);
    if (k == -1) {
        return;
    }
    LoadEntry(side, k);
}

void Session::ChooserKeyPress(Side side, unsigned char code, std::string text) {
    // The text is stored for every key, so the row follows the typing even when nothing is loaded.
    MutableRow(side).text = std::move(text);
    if (code != kEnter) {
        return;
    }
    const int k = EntryIndex(side);
    if (k == -1) {
        // No title: the text is the page address, as typed.
        LoadListFrom(side, Row(side).text);
        listPlaces_[Index(side)].reset();
        Loaded(side, ListOrigin::Kind::Address, Row(side).text);
        return;
    }
    LoadEntry(side, k);
}

void Session::ListFromFile(Side side, const fs::path& file) {
    ListFromText(side, file, ListTextFromPath(file));
}

void Session::ListsFromFiles(const fs::path& file1, const fs::path& file2) {
    // A failure of file 1 still comes first and leaves both panes as they were.
    std::future<std::string> text2 = std::async(std::launch::async, ListTextFromPath, file2);
    // File 1 is read on this thread while the task reads file 2. If this throws, the future's
    // destructor still waits for the task, and a failure of file 2 is dropped with it.
    ListFromText(Side::First, file1, ListTextFromPath(file1));
    // A failure in reading file 2 is rethrown by get(), at which point list 1 is already loaded
    // and recorded.
    ListFromText(Side::Second, file2, text2.get());
}

void Session::ListFromText(Side side, const fs::path& file, std::string&& text) {
    List(side).SetText(std::move(text));
    listPlaces_[Index(side)].reset();
    std::error_code unknown;
    // If no absolute path can be formed, the path as given is used. The identity is normalised, so
    // "lists/../in1.txt" and "in1.txt" in one folder count as the same list; the name passed to
    // the view is not.
    const fs::path full = fs::absolute(file, unknown);
    // A file is kept as its lines were loaded: the pane's text stands for its bytes.
    loadedList_[Index(side)] =
        ListIdentity{ListKind::File, {}, (unknown ? file : full).lexically_normal().string(), {}};
    RecordPage(*loadedList_[Index(side)], List(side).Text(), LinesOf(List(side)));
    Loaded(side, ListOrigin::Kind::File, (unknown ? file : full).string());
}

void Session::ListFromOperand(Side side, const std::string& operand) {
    MutableRow(side).text = operand;
    // Addresses are tested before titles, so an operand starting with "/" is never looked up in
    // the catalogue.
    if (IsPageAddress(operand)) {
        // A path on the site goes against the site root, not against the previous request.
        LoadListFrom(side, operand.starts_with('/') ? siteRoot_ + operand : operand);
        listPlaces_[Index(side)].reset();
        return;
    }
    const int k = EntryIndex(side);
    if (k == -1) {
        throw UnknownTitle(UnknownTitleMessage(operand, Row(side).items));
    }
    LoadEntry(side, k);
}

MatchOutcome Session::MatchLists(std::string first, std::string second, const fs::path& base,
                                 ByteSink* sink) {
    MutableRow(Side::First).text = std::move(first);
    MutableRow(Side::Second).text = std::move(second);
    // A working folder that has vanished has no full path: the files are then named as they
    // are addressed, and their creation fails with the system's reason.
    std::error_code unknown;
    fs::path here = base.empty() ? fs::current_path(unknown) : fs::absolute(base, unknown);
    if (unknown)
        here = base;
    const fs::path folder = ResultDir(here);
    // The arguments were moved into the rows above, so the texts are read back from there.
    MatchOutcome outcome = vr::MatchLists(PanesOf(panes_), Row(Side::First).text,
                                          Row(Side::Second).text, folder, sink);
    // An unknown budget stays nullopt, which keeps it distinct from a known budget of 0.
    const auto budget = [this](Side side) -> std::optional<std::int32_t> {
        const std::optional<Places>& places = ListPlaces(side);
        return places ? std::optional{places->budget} : std::nullopt;
    };
    outcome.zones = ZonesOfMatch(outcome.pairs, outcome.only1, outcome.only2, budget(Side::First),
                                 budget(Side::Second));
    return outcome;
}

void Session::LoadEntry(Side side, int k) {
    const TSourceSingle& entry = sources_.at(static_cast<std::size_t>(k));
    LoadListFrom(side, entry.Url, entry.Title, {.total = entry.Total, .budget = entry.Budget});
    // Set after the load returned, since the places must describe the list now in the pane; a load
    // that throws skips this and the calls to the view.
    listPlaces_[Index(side)] = Places{.total = entry.Total, .budget = entry.Budget};
    ShowPlaces(side, entry);
    Loaded(side, ListOrigin::Kind::Specialty, entry.Title);
}

// Callers make this their last step, so a view that reads the session from the callback finds the
// pane, places and identity already updated.
void Session::Loaded(Side side, ListOrigin::Kind kind, std::string name) {
    if (view_ != nullptr) {
        view_->ListLoaded(side, ListOrigin{.kind = kind, .name = std::move(name)});
    }
}

MatchFigures Session::FiguresOf(const MatchOutcome& outcome) const {
    const auto dataLines = [](const ListPane& pane) {
        // The first line is the header: four lines give 3, and the test for an empty pane keeps
        // the unsigned subtraction from wrapping around.
        return pane.LineCount() > 0 ? pane.LineCount() - 1 : 0;  // without the header
    };
    const BudgetZones& zones = outcome.zones;
    MatchFigures figures;
    figures.both = outcome.pairs.size();
    figures.only1 = dataLines(panes_.onlyFirst);
    figures.only2 = dataLines(panes_.onlySecond);
    figures.budget1 = zones.budget1;
    figures.budget2 = zones.budget2;
    figures.ambiguousBoth = outcome.ambiguous.both.size();
    figures.ambiguousOnly1 = outcome.ambiguous.only1.size();
    figures.ambiguousOnly2 = outcome.ambiguous.only2.size();
    // With an unknown budget the shared figure stays empty; 0 would mean a known budget with no
    // shared line in it.
    if (zones.budget1) {
        figures.sharedInBudget1 = static_cast<std::size_t>(std::ranges::count_if(
            zones.both, [](std::uint8_t zone) { return (zone & kInBudget1) != 0; }));
    }
    if (zones.budget2) {
        // Several lines of list 1 may first occur in one line of list 2: count that line once.
        std::set<std::size_t> lines;
        for (std::size_t i = 0; i < outcome.pairs.size(); ++i) {
            if ((zones.both[i + 1] & kInBudget2) != 0) {
                lines.insert(outcome.pairs[i].line2);
            }
        }
        figures.sharedInBudget2 = lines.size();
    }
    return figures;
}

OverlapMap Session::OverlapOfAll(const ListProgress& progress, bool refresh) {
    // Checked before the first fetch, so a catalogue too short to compare costs no requests.
    if (Entries().size() < 2) {
        throw NothingToCompare();
    }
    return MakeOverlapMap(sources_, AllLists(progress, refresh));
}

AllListsOutcome Session::AllLists(const ListProgress& progress, bool refresh) {
    const std::size_t count = Entries().size();
    // servedStored_ tells of the latest fetch only, so this callback has to run for a page before
    // the next one is fetched.
    const auto record = [this](const TSourceSingle& entry, const std::string& body,
                               const ListPane& list) {
        if (!servedStored_) {
            RecordPage({ListKind::Page, siteRoot_, entry.Url, entry.Title}, body, LinesOf(list),
                       {.total = entry.Total, .budget = entry.Budget});
        }
    };
    // The encoding of each page fetched now, for the warnings of those that gave nothing.
    std::map<std::string, std::string> fetched;
    // Notes the encoding right after the fetch, because the next page replaces it. A fetch that
    // throws leaves no note for its address.
    const PageSource noting = [this, &fetched](const std::string& address) {
        std::string page = FetchOrStored(address, ListKind::Page);
        fetched[address] = LastEncoding();
        return page;
    };
    AllListsOutcome outcome =
        allLists_.FetchAll(sources_, count, noting, progress, refresh, record);
    for (const vr::LoadedList& loaded : outcome.lists) {
        const std::string& address = sources_.at(loaded.entry).Url;
        const auto found = fetched.find(address);
        // An address without a note was not fetched in this call, so an empty list from the cache
        // is not warned about again.
        if (found != fetched.end() && loaded.list->LineCount() == 0) {
            Warn(PageWarning::Kind::NoListLines, address, found->second);
            fetched.erase(found);  // entries sharing a page share its warning
        }
    }
    return outcome;
}

std::string Session::FetchOrStored(const std::string& address, ListKind kind) {
    // Both are cleared before the attempt, so that after a failure they cannot still describe an
    // earlier page.
    servedStored_.reset();
    lastFetch_.reset();
    try {
        std::string page = pageSource_(address);
        if (std::optional<Sha256Digest> digest = lastDigest_ ? lastDigest_() : std::nullopt) {
            lastFetch_ = FetchedDigest{.address = address, .size = page.size(), .sha256 = *digest};
        }
        return page;
    } catch (const FetchCancelled&) {
        // A cancelled fetch is the user's wish rather than an unreachable page, so no stored copy
        // is offered; running out of memory below is passed on likewise. These handlers must stand
        // before the general one, which would otherwise take bad_alloc.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Falling back needs both a recorder to look in and a choice to ask; otherwise the
        // original exception goes on to the caller.
        if (recorder_ == nullptr || !storedChoice_) {
            throw;
        }
        std::optional<StoredPage> stored = recorder_->Newest({kind, siteRoot_, address, {}});
        // The copy is looked up first, so the choice is asked only when there is one to offer, and
        // it is given the copy's time and the failure's reason.
        if (!stored || !storedChoice_(address, stored->fetched, e.what())) {
            throw;
        }
        // Tells the callers not to record this page. lastFetch_ stays empty, as no fetch gave
        // these bytes.
        servedStored_ = stored->fetched;
        if (view_ != nullptr) {
            view_->StoredPageShown(address, stored->fetched);
        }
        return std::move(stored->bytes);
    }
}

void Session::RecordPage(ListIdentity list, std::string_view bytes,
                         std::vector<std::string_view> lines, vr::ListPlaces places) {
    if (recorder_ == nullptr) {
        return;
    }
    // The digest taken while the page arrived stands for these bytes only when they are the
    // page that fetch gave: the same address and size, and no fetch since.
    std::optional<Sha256Digest> digest;
    if (lastFetch_ && lastFetch_->address == list.address && lastFetch_->size == bytes.size()) {
        digest = lastFetch_->sha256;
    }
    // A digest is used at most once: a later record of the same address and size could hold
    // different bytes.
    lastFetch_.reset();
    recorder_->Record({.list = std::move(list),
                       .fetched = UtcNow(),
                       .bytes = bytes,
                       .lines = std::move(lines),
                       .places = places,
                       .sha256 = digest});
}

void Session::ShowPlaces(Side side, const TSourceSingle& entry) {
    // These are the places the row displays, kept apart from listPlaces_: after StartUp a row
    // shows its entry's places while its pane is still empty.
    MutableRow(side).places = Places{.total = entry.Total, .budget = entry.Budget};
    if (view_ != nullptr) {
        view_->PlacesShown(side);
    }
}

}  // namespace vr
