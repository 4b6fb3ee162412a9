/*
 * Holds three of the driver's documents for train 40817 as constant arrays of finished text lines:
 * an empty notes sheet, a slowdown order form whose table says there are no slowdowns, and the
 * timetable sheet. Each array ends with kEndOfList, the terminator the header sets for every
 * stored list, so a reader walks each list up to that entry rather than relying on an array
 * length. The arrays sit in an anonymous namespace, so the three accessors at the end are the only
 * way other code reaches them. They are constexpr and exist before any call, so the accessors need
 * no set-up and no particular call order.
 */
#include "stored_scenario/stored_scenario.h"

namespace railscen {

// The driver's paperwork for train R 40817, stored as the finished text lines.

namespace {

// The notes sheet has no lines.
constexpr std::string_view kNotesSheet[] = {
    kEndOfList,
};

// Slowdown order form: the train has no slowdowns.
constexpr std::string_view kSlowdownForm[] = {
    "",
    "                               Modulo M. 3",
    "                           ORDINE DI RALLENTAMENTO",
    " ________________________________________________________________________________",
    "  Linea  VELARO  CUSTRA",
    "  Si ordina al macchinista del treno 40817 di effettuare i seguenti rallentamenti",
    "  _______________________________________________________________________________",
    " |   |                            |Inizio dopo |          |         |            |",
    " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|",
    " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |",
    " |___|____________________________|____________|__________|_________|____________|",
    " |   |                            |            |          |         |            |",
    " |   |  nessun rallentamento      |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |   |                            |            |          |         |            |",
    " |___|____________________________|____________|__________|_________|____________|",
    "",
    "              Prescrizioni specifiche",
    " A - Da rispettare con tutto il treno (per i treni viaggiatori)",
    " B - Interessa anche la stazione di.......",
    " D - Rallentamneto N. ... e N. ...  sono contigui",
    " C - Da rispettare dalle ore ....  alle ore ..... di tutti",
    "     i giorni esclusi i seguenti:.........",
    kEndOfList,
};

// Timetable sheet of the train.
constexpr std::string_view kTimetableSheet[] = {
    "",
    "",
    "  ___________________                                               ______________",
    " |                   |                    SCHEDA                   |              |",
    " |   TRENO n. 40817  |                   da: VELARO SAN MARTINO    |    V140 b    |",
    " |___________________|                    a: CUSTRA                |     100%     |",
    "                                                                   |______________|",
    "  ___________________                ___________________",
    " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ",
    " |    regionale      |              |      330T         |",
    " |___________________|              |___________________|",
    "",
    "  ________________________________________________________________________________",
    " | Vel.| Vel.| Progr Km |  No |   Localita' di  Servizio   |     Orario     | Rec |",
    " | Lim.|Marc.|          |  Rs |                            |                |     |",
    " |_____|_____|__________|_____|____________________________|________________|_____|",
    " |     |  30 |   0+000  |     | VELARO SAN MARTINO         |          16:40 |     |",
    " |  90 |     |   0+900  |     | Cartello indicatore        |     16:42      |     |",
    " |     | 105 |   0+105  |     | Bivio Casale               |     16:44      |     |",
    " | 150 | 155 |   0+750  |     | Cartello Indicatore        |     16:44      |     |",
    " |     |     |   4+312  |     | Castagneto                 |     16:46      |     |",
    " |     |     |   8+492  |     | Fornaci                    |     16:48      |     |",
    " |     |     |  11+485  |     | Villanova                  |     16:50      |     |",
    " | 150 | 150 |  13+800  |     | Cartello Indicatore        |     16:51      |     |",
    " |     |     |  15+121  |     | Ronchi                     |     16:52      |     |",
    " |     |     |  18+803  |     | Castelvecchio              | 16:54    16:55 |     |",
    " | 150 | 155 |  22+300  |     | Cartello Indicatore        |     16:57      |     |",
    " |     |     |  23+089  |     | Le Grazie                  |     16:57      |     |",
    " | 130 | 130 |  28+100  |     | Cartello Indicatore        |     17:00      |     |",
    " |     |     |  29+917  |     | San Vito                   |     17:02      |     |",
    " | 155 | 155 |  31+700  |     | Cartello Indicatore        |     17:03      |     |",
    " |     |     |  35+696  |     | Pradella                   |     17:05      |     |",
    " |     |     |  39+109  |     | Molini                     |     17:07      |     |",
    " | 100 | 100 |  42+644  |     | Valmora                    | 17:09    17:10 |     |",
    " |     |     |  43+964  |     | Galleria Monte Alto        |     17:11      |     |",
    " |     |     |  50+047  |     | Pian di Sotto              |     17:16      |     |",
    " | 115 | 120 |  50+240  |     | Cartello Indicatore        |     17:16      |     |",
    " |     |     |  54+527  |     | Sant"
    "\xE8"
    "rio                   |     17:19      |     |",
    " |     |     |  55+162  |     | Viadotto Sant"
    "\xE8"
    "rio          |     17:19      |     |",
    " |  90 |  90 |  57+540  |     | Cartello Indicatore        |     17:21      |     |",
    " |     |     |  58+744  |     | Valtorta                   | 17:22    17:23 |     |",
    " | 110 | 115 |  65+740  |     | Cartello Indicatore        |     17:29      |     |",
    " |     |     |  67+331  |     | Malga Verde                |     17:30      |     |",
    " |     |     |  70+756  |     | Bivio Lares                |     17:33      |     |",
    " |  95 | 100 |  73+140  |     | Cartello Indicatore        |     17:34      |     | ",
    " |     |     |  73+738  |     | Lares                      | 17:35    17:36 |     |",
    " |     |     |  78+251  |     | Chiusa                     |     17:40      |     |",
    " |     |     |  81+623  |     | Piano                      |     17:43      |     |",
    " |     |     |  84+746  |     | Fontana Fredda             | 17:46    17:47 |     |",
    " |  80 |  85 |  86+640  |     | Cartello Indicatore        |     17:49      |     |",
    " |     |     |  87+537  |     | Sella                      |     17:50      |     |",
    " |     |  80 |  89+748  |     | Valico                     | 17:53    17:54 |     |",
    " |     |     |  91+264  |     | Confine stato              |     17:57      |     |",
    " |  60 |  60 |  93+440  |     | Cartello Indicatore        |     17:59      |     |",
    " | 100 | 100 |  95+040  |     | Cartello Indicatore        |     18:01      |     |",
    " |  30 |  30 | 100+690  |     | Cartello Indicatore        |     18:06      |     |",
    " |     |     | 102+240  |     | CUSTRA                     | 18:10          |                 "
    "  ",
    " |     |     |          |     |                            |                |     |",
    " |_____|_____|__________|_____|____________________________|________________|_____|",
    "",
    "",
    " ",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    " ",
    kEndOfList,
};

}  // namespace

// The notes sheet array holds nothing but the terminator. A caller that reads up to kEndOfList
// therefore gets zero lines from this list, not a single blank line.
LineList stored_notes_sheet() {
    // Hands the constant array to LineList as it stands. The returned list reads the same text on
    // every call.
    return kNotesSheet;
}
// The form's lines are stored already padded to fixed column widths, and nothing here lays them
// out again. A changed cell must keep the width of its column, or the table's vertical bars will
// no longer line up with the header rows above them.
LineList stored_slowdown_form() {
    // The form keeps all of its blank table rows and the legend of specific prescriptions below
    // the table. Only the single row saying there is no slowdown carries data.
    return kSlowdownForm;
}
// Some timetable rows are written as several adjacent string literals, one of them a single
// escaped byte. The compiler joins them into one line, and that joined text is what callers
// receive, so the row keeps its width only when all of its pieces are counted together.
LineList stored_timetable_sheet() {
    // The timetable rows run in line order from the departure station to the arrival station, each
    // giving its progressive kilometre and its clock time. Rows with two times give both an
    // arrival and a departure.
    return kTimetableSheet;
}

}  // namespace railscen
