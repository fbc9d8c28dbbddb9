#pragma once

#include "jobnotes/QuarnJobNote.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PrintSettings;
class QuarnJobTicket;
class QuarnPPD;

// Mac OS status numbers of the pass.
namespace JobNoteStatus {
constexpr int32_t Ok = 0;
constexpr int32_t ParameterError = -50;
constexpr int32_t MemoryFull = -108;
} // namespace JobNoteStatus

// The PPD's job notes in PPD order, and the pass that turns them (with the N-up and orientation
// comments) into injection entries: comment lines the print server reads at site 30 and the
// notes' own code at site 81. The PPD is not owned. Main thread only.
class QuarnJobNoteList
{
public:
    // Code longer than this gets a buffer of its own.
    static constexpr std::size_t SharedCodeBufferBytes = 5120;

    // With forceOn every note is switched on; otherwise each keeps its own state and an empty
    // user name stays empty (the dialog has already filled it in).
    QuarnJobNoteList(QuarnPPD& ppd, bool forceOn);
    virtual ~QuarnJobNoteList() = default;

    void SetOrientation(int32_t orientation) { m_orientation = orientation; }
    std::size_t Count() const { return m_notes.size(); }
    // The first note with the keyword (exact); null when there is none.
    QuarnJobNote* find(const char* keyword);

    // The entries into the ticket; settings give the N-up layout (none: 1 × 1). Returns
    // JobNoteStatus::Ok, ParameterError without ticket, or MemoryFull when a note's code
    // could not be buffered (the notes before it are written).
    int32_t outInjectionData(QuarnJobTicket* ticket, const PrintSettings* settings);

protected:
    // A buffer for a note's code longer than SharedCodeBufferBytes; throws std::bad_alloc.
    virtual std::unique_ptr<char[]> AllocateCodeBuffer(std::size_t bytes);

private:
    struct Pass;

    void AddPageLayout(QuarnJobTicket& ticket, const PrintSettings* settings) const;
    // False when the note's code could not be buffered.
    bool AddNote(Pass& pass, QuarnJobNote& note);
    std::string CommentLine(Pass& pass, QuarnJobNote& note, int16_t index, bool& encrypted);
    std::string UserName(const std::string& text) const;
    bool AddCode(Pass& pass, QuarnJobNote& note, int16_t index, bool encrypted);

    QuarnPPD& m_ppd;
    int32_t m_orientation = 1;
    bool m_userNameWasInited = false; // built without forcing notes on
    std::vector<QuarnJobNote> m_notes;
};
