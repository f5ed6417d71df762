/*
 * Passes pages to the history store and reads the newest one back, turning failures into at most
 * one message. Opening, recording and reading share one flag, so a notice at opening silences
 * later failures.
 */
#include "session/ListRecorder.h"

#include <exception>
#include <utility>

#include "session/NameOverTime.h"

namespace vr {

HistoryRecorder::HistoryRecorder(History history, Say say)
    : history_(std::move(history)), say_(std::move(say)) {
    if (!history_.Notice().empty()) {
        SayOnce(history_.Notice());
    }
}

void HistoryRecorder::Record(const PageRecord& page) noexcept {
    const RecordResult result = history_.Record(page);
    if (!result.failure.empty()) {
        SayOnce(result.failure);
    }
}

std::optional<StoredPage> HistoryRecorder::Newest(const ListIdentity& list) noexcept {
    if (!history_.Available()) {
        return std::nullopt;
    }
    try {
        // A list with no recorded id skips the snapshot lookup and gives none, without a message.
        const std::optional<ListId> id = RecordedList(history_, list);
        const std::optional<SnapshotInfo> newest = id ? history_.Newest(*id) : std::nullopt;
        if (!newest) {
            return std::nullopt;
        }
        return StoredPage{.fetched = newest->fetched, .bytes = history_.PageBytes(newest->id)};
    } catch (const std::exception& e) {
        SayOnce(e.what());
    }
    return std::nullopt;
}

void HistoryRecorder::SayOnce(const std::string& text) noexcept {
    if (said_ || !say_) {
        return;
    }
    // Set before the call, so a say_ that throws still counts as said and is not tried again.
    said_ = true;
    try {
        say_(text);
    } catch (...) {
        // Nowhere left to say it; the command goes on all the same.
    }
}

}  // namespace vr
