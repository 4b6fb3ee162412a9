/*
 * Builds the reference text for docs/format.md. It starts with the record formats' reference, then
 * adds a Warnings section with one heading for each entry of kWarningKinds in table order, and
 * ends with the rolling-stock reference.
 */
#include "warnings/kinds.h"

#include "model/record_format.h"
#include "model/rolling_stock_keys.h"

namespace railscen::analysis {

std::string reference_markdown() {
    std::string out = format_reference_markdown() +
                      "\n## Warnings\n\n"
                      "What `railscen check` and `compile` find suspicious although the compile "
                      "accepts it,\nprinted as `FILE:LINE:COL: warning: MESSAGE [KIND]`; `-w` "
                      "silences them.\nThe kinds headed \"error\" are values the simulator "
                      "would read otherwise than\nwritten, printed as `error: MESSAGE [KIND]`: "
                      "the files are written as ever, the exit\nstatus is 1, and `-w` keeps "
                      "them.\n";
    for (const WarningKind& kind : kWarningKinds) {
        const bool error = kind.severity == Severity::kError;
        // Each heading names the kind's severity, so an error kind reads "### error value" and a
        // warning reads "### warning steep". The summary follows in bold, then the description as
        // its own paragraph.
        out += "\n### " + std::string(error ? "error " : "warning ") + std::string(kind.name) +
               "\n\n**" + std::string(kind.summary) + "**\n\n" + std::string(kind.description) +
               "\n";
    }
    return out + rolling_stock_markdown();
}

}  // namespace railscen::analysis
