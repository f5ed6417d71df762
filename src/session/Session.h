#pragma once
// One run of the program without its window: the five list panes, the catalogue, the page
// source and the state of the two selector rows, and every command that works on them. The
// window and the command line both drive a Session; each command's steps are written here
// once, in their order, with the panes' update brackets and caret resets.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/AllLists.h"
#include "session/Choosers.h"
#include "session/ListRecorder.h"
#include "session/Matching.h"
#include "session/PageWarning.h"
#include "site/Catalogue.h"
#include "site/PageSource.h"
#include "site/SiteAccess.h"
#include "text/ListPane.h"
#include "text/Sha256.h"

namespace vr {

class HttpClient;

// Where a list in pane 1 or 2 came from.
struct ListOrigin {
    enum class Kind { Specialty, Address, File };
    Kind kind = Kind::Specialty;
    std::string name;  // the title or the address (Windows-1251); the file's full path
};

// What a view hears of the rows; panes have their own listener (PaneListener).
class SessionView {
  public:
    virtual ~SessionView() = default;
    // The row's items were replaced; its text was emptied with them.
    virtual void ItemsFilled(Side side) = 0;
    // The program selected item `index`: the text is now that item's title.
    virtual void ItemSelected(Side side, int index) = 0;
    // The row's places changed.
    virtual void PlacesShown(Side side) = 0;
    // A list was loaded into the row's pane.
    virtual void ListLoaded(Side /*side*/, const ListOrigin& /*origin*/) {}
    // A page loaded but gave nothing (also kept for TakeWarnings).
    virtual void Warned(const PageWarning& /*warning*/) {}
    // A page that could not be fetched was taken from the history, as fetched at `fetched`
    // (the StoredPageChoice agreed); the list or catalogue that follows is that copy.
    virtual void StoredPageShown(const std::string& /*address*/, UtcTime /*fetched*/) {}
};

// The Content-Encoding the page source's last page carried (empty: none).
using LastPageEncoding = std::function<std::string()>;
// The SHA-256 of the page source's last page, worked out while it downloaded (none: unknown).
using LastPageDigest = std::function<std::optional<Sha256Digest>()>;

// What a cross-matching means for the budget places of each list.
struct MatchFigures {
    std::size_t both = 0;                 // data lines of the both-lists pane
    std::size_t only1 = 0;                // ... of the list-1-only pane
    std::size_t only2 = 0;                // ... of the list-2-only pane
    std::optional<std::int32_t> budget1;  // budget places of list 1, when known
    std::optional<std::int32_t> budget2;
    // Lines of list 1 among its first budget1 lines that are in the both-lists pane; likewise
    // for list 2 (a line of list 2 is there when some key of list 1 first occurs in it).
    std::optional<std::size_t> sharedInBudget1;
    std::optional<std::size_t> sharedInBudget2;
    // Lines of each result pane whose key stands on more than one line of list 1 or of list 2:
    // two people of one score and name, either of whom the line may mean.
    std::size_t ambiguousBoth = 0;
    std::size_t ambiguousOnly1 = 0;
    std::size_t ambiguousOnly2 = 0;
};

// The names of the list files of the two file commands, taken against the current folder.
inline constexpr char kListFile1[] = "in1.txt";
inline constexpr char kListFile2[] = "in2.txt";

// Whether a command-line operand names a page: a full address (a scheme and "://" at the
// start) or a path on the site (starting with "/").
bool IsPageAddress(std::string_view text);

class Session {
  public:
    // Without a page source the session fetches through its own HTTP client, which reaches
    // the site as `access` says.
    explicit Session(std::string siteRoot, PageSource pageSource = {}, SiteAccess access = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void SetView(SessionView* view) { view_ = view; }
    // How a given page source tells the encoding of its last page; the session's own client
    // needs none.
    void SetLastPageEncoding(LastPageEncoding encoding) { lastEncoding_ = std::move(encoding); }
    // The same for the digest of its last page, which spares the history a second pass over
    // the bytes; without one the history hashes each page itself.
    void SetLastPageDigest(LastPageDigest digest) { lastDigest_ = std::move(digest); }
    // The warnings since the last call, oldest first: a list page that gave no list line, a
    // catalogue that gave no entry.
    std::vector<PageWarning> TakeWarnings();
    // Where every catalogue and list page fetched and every list file loaded is recorded;
    // none: nowhere. The recorder must outlive the session or be unset first.
    void SetRecorder(ListRecorder* recorder) { recorder_ = recorder; }
    // Whether a page that cannot be fetched is taken from the recorder's newest copy; none:
    // never, the failure stands.
    void SetStoredPageChoice(StoredPageChoice choice) { storedChoice_ = std::move(choice); }

    const std::string& SiteRoot() const { return siteRoot_; }
    // Another site from the next fetch on; its catalogue comes with the next StartUp.
    void SetSiteRoot(std::string root) { siteRoot_ = std::move(root); }
    // The catalogue page: the site root followed by its fixed path.
    std::string CatalogueAddress() const;

    PaneSet& Panes() { return panes_; }
    const PaneSet& Panes() const { return panes_; }
    ListPane& List(Side side) { return side == Side::First ? panes_.list1 : panes_.list2; }

    // The valid catalogue entries: the first SourceCount() of Sources(). A catalogue without
    // rows leaves the count at 0 and the earlier entries in place, so only this view (and the
    // selectors' filling rule, which reads both) may look at the table.
    std::span<const TSourceSingle> Entries() const;
    const TSource& Sources() const { return sources_; }
    std::int32_t SourceCount() const { return sourceCount_; }
    const ChooserRow& Row(Side side) const { return rows_[Index(side)]; }
    // The row's entry: the first item whose title equals its text, letter case ignored; -1
    // when there is none.
    int EntryIndex(Side side) const;

    // Start-up: empties every pane, loads the catalogue, fills both rows with its titles,
    // preselects the 32nd title in row 1 and the 31st in row 2 and shows their places. A
    // failure ends it at that step; what was done stays.
    void StartUp();
    // Empties panes 1 to 5, in that order; rows stay.
    void ClearPanes();

    // The row's text changed to `text` by the user: empties the result panes, then, when the
    // text is a title, loads that entry's list into the row's pane and shows its places.
    void ChooserChanged(Side side, std::string text);
    // A character typed into the row whose text is `text`. Enter loads the entry's list
    // again, or, when the text is no title, the list at the address the text gives; result
    // panes stay. Every other character does nothing.
    void ChooserKeyPress(Side side, unsigned char code, std::string text);
    // Loads the list of a text file into the row's pane; the row stays as it is.
    void ListFromFile(Side side, const std::filesystem::path& file);
    // ListFromFile of list 1, then of list 2, the two files read and scanned at once.
    void ListsFromFiles(const std::filesystem::path& file1, const std::filesystem::path& file2);
    // Loads the list an operand of the command line names: a page address (a full address,
    // or a path on the site starting with "/") or a catalogue title, letter case ignored.
    // Throws UnknownTitle for any other text (never fetches it as an address).
    void ListFromOperand(Side side, const std::string& operand);

    // Cross-matches list 1 with list 2 and saves the three result panes into
    // "Результаты поиска" under `base` (the current folder when empty). `first` and `second`
    // are the rows' texts, which name the files.
    MatchOutcome MatchLists(std::string first, std::string second,
                            const std::filesystem::path& base = {}, ByteSink* sink = nullptr);

    // The places of the catalogue entry whose list the row's pane holds; none for a list from
    // a page address or a text file, or an empty pane.
    const std::optional<Places>& ListPlaces(Side side) const { return listPlaces_[Index(side)]; }
    // Which list the row's pane was last loaded from, as the history knows lists; none
    // before the first load.
    const std::optional<ListIdentity>& LoadedList(Side side) const {
        return loadedList_[Index(side)];
    }
    // The figures of a cross-matching just made, read from its panes and budget zones.
    MatchFigures FiguresOf(const MatchOutcome& outcome) const;

    // Every catalogue entry's list, one after another through the page source, and the
    // overlap of those that loaded (AllLists.h). Lists fetched before in this run are not
    // fetched again unless `refresh`. Throws NothingToCompare for fewer than two entries. A
    // page fetched now that gave no list line is a warning.
    OverlapMap OverlapOfAll(const ListProgress& progress, bool refresh = false);
    // The lists OverlapOfAll works on, fetched (or taken from this run's cache) the same way,
    // for any number of catalogue entries.
    AllListsOutcome AllLists(const ListProgress& progress, bool refresh = false);

  private:
    static std::size_t Index(Side side) { return side == Side::First ? 0 : 1; }
    ChooserRow& MutableRow(Side side) { return rows_[Index(side)]; }
    void LoadEntry(Side side, int k);
    void ShowPlaces(Side side, const TSourceSingle& entry);
    void Loaded(Side side, ListOrigin::Kind kind, std::string name);
    // The row's pane was just filled from `address`; warns when it got no line.
    // Recorded with `title` and `places` when it came from the catalogue.
    void LoadListFrom(Side side, const std::string& address, const std::string& title = {},
                      vr::ListPlaces places = {});
    // The page, or the recorder's newest copy of it when it cannot be fetched and the choice
    // agrees (then servedStored_ is set).
    std::string FetchOrStored(const std::string& address, ListKind kind);
    void RecordPage(ListIdentity list, std::string_view bytes, std::vector<std::string_view> lines,
                    vr::ListPlaces places = {});
    void Warn(PageWarning::Kind kind, const std::string& address, std::string encoding);
    std::string LastEncoding() const { return lastEncoding_ ? lastEncoding_() : std::string(); }
    void ListFromText(Side side, const std::filesystem::path& file, std::string&& text);

    std::string siteRoot_;
    std::unique_ptr<HttpClient> httpClient_;  // its own client, when no page source was given
    PageSource pageSource_;
    PaneSet panes_;
    std::int32_t sourceCount_ = 0;
    TSource sources_;
    ChooserRow rows_[2];
    std::optional<Places> listPlaces_[2];
    ListCache allLists_;  // the overlap map's lists of this run
    SessionView* view_ = nullptr;
    LastPageEncoding lastEncoding_;
    LastPageDigest lastDigest_;
    // The digest of the page the last fetch gave, for recording that very page.
    struct FetchedDigest {
        std::string address;
        std::size_t size = 0;
        Sha256Digest sha256{};
    };
    std::optional<FetchedDigest> lastFetch_;
    std::vector<PageWarning> warnings_;
    ListRecorder* recorder_ = nullptr;
    StoredPageChoice storedChoice_;
    std::optional<UtcTime> servedStored_;
    std::optional<ListIdentity> loadedList_[2];  // the last fetch's page came from the history
};

}  // namespace vr
