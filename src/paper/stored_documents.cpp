/*
 * Writes the stored driver documents into a folder, each under the file name that file_names gives
 * for the line and train. write_sources_and_documents calls the line and train description writers
 * first, then the notes sheet, slowdown form and timetable sheet writers in that order.
 */
#include "paper/stored_documents.h"

#include "description_text/description_writers.h"
#include "description_text/scrivi_righe.h"
#include "model/file_names.h"
#include "stored_scenario/stored_scenario.h"

namespace railscen {

void dati_note(const std::filesystem::path& folder, std::string_view line_name,
               std::string_view train_name) {
    // Only the file name depends on line_name and train_name; the lines written are the stored
    // notes sheet as it is.
    scrivi_righe(folder / file_names(line_name, train_name).notes_sheet, stored_notes_sheet());
}

void dati_rallentamenti(const std::filesystem::path& folder, std::string_view line_name,
                        std::string_view train_name) {
    scrivi_righe(folder / file_names(line_name, train_name).slowdown_form, stored_slowdown_form());
}

void dati_scheda(const std::filesystem::path& folder, std::string_view line_name,
                 std::string_view train_name) {
    scrivi_righe(folder / file_names(line_name, train_name).timetable_sheet,
                 stored_timetable_sheet());
}

// The calls run one after another, so the files are written in this order.
void write_sources_and_documents(const std::filesystem::path& folder, std::string_view line_name,
                                 std::string_view train_name) {
    dati_linea(folder, line_name, train_name);
    dati_treno(folder, line_name, train_name);
    dati_note(folder, line_name, train_name);
    dati_rallentamenti(folder, line_name, train_name);
    dati_scheda(folder, line_name, train_name);
}

}  // namespace railscen
