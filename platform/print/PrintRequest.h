#pragma once

#include "AfxTypes.h"
#include "CommandArgument.h"
#include "PrintTarget.h"

#include <optional>

// How one print runs, carried with a print command to the view that prints, and what came of it,
// back to whoever asked. Print asks through the print dialog; print direct prints on the run's
// printer (the default one, or the one that Print Setup chose) or on what a print-to names.
class PrintRequest : public CommandArgument {
public:
    enum class Outcome { notCarriedOut, printed, notPrinted };

    // What a menu item, key or button asks for by its command, ID_FILE_PRINT or ID_FILE_PRINT_DIRECT.
    explicit PrintRequest(UINT nCommandID);
    // A direct print on what a print-to names.
    explicit PrintRequest(const PrintTarget& target);

    bool IsDirect() const { return m_direct; }
    // What a print-to names; nothing for a print on the run's printer or through the dialog.
    const std::optional<PrintTarget>& Target() const { return m_target; }

    Outcome GetOutcome() const { return m_outcome; }
    void SetOutcome(Outcome outcome) { m_outcome = outcome; }

private:
    bool m_direct;
    std::optional<PrintTarget> m_target;
    Outcome m_outcome = Outcome::notCarriedOut;
};
