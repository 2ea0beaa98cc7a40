/*
 * Builds a fixed table of number and date conventions in layers: the invariant culture holds a
 * full set of values, English and the shared European style start as copies of it, and the other
 * six languages override the European copy. A field that a function leaves alone therefore keeps
 * the value of the layer below. The finished cultures are built once, on first use, and callers
 * get references or pointers into that constant table.
 */
#include "framework/CultureInfo.h"

#include "engine/Text.h"

#include <cctype>
#include <vector>

namespace pryl {

namespace {

// No-break spaces: between a number and its percent sign, and as the group
// separator of French (narrow) and Russian.
constexpr const char* Nbsp = "\u00A0";
// In UTF-8 this is three bytes and Nbsp two, so code that uses the separators has to treat them as
// strings, not as single characters.
constexpr const char* NarrowNbsp = "\u202F";

const std::array<std::string, 7> EnglishDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
const std::array<std::string, 7> EnglishDaysShort{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<std::string, 12> EnglishMonths{"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 12> EnglishMonthsShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Fills the patterns and name lists that CultureInfo leaves without a default; separators, signs
// and percent layouts stay as the struct declares them. The other cultures descend from this one,
// so a value changed here reaches each of them that does not override it.
CultureInfo MakeInvariant() {
    CultureInfo c;
    c.Name = "";
    c.TwoLetterLanguageName = "iv";
    c.ShortDatePattern = "MM/dd/yyyy";
    c.LongDatePattern = "dddd, dd MMMM yyyy";
    c.ShortTimePattern = "HH:mm";
    c.LongTimePattern = "HH:mm:ss";
    c.DayNames = EnglishDays;
    c.AbbreviatedDayNames = EnglishDaysShort;
    c.MonthNames = EnglishMonths;
    c.MonthGenitiveNames = EnglishMonths;
    c.AbbreviatedMonthNames = EnglishMonthsShort;
    return c;
}

CultureInfo MakeEnglish() {
    CultureInfo c = MakeInvariant();
    c.Name = "en-US";
    c.TwoLetterLanguageName = "en";
    // Closes the blank of the inherited "n %": with the two default digits, 50 percent reads
    // "50.00%".
    c.PercentPositivePattern = "n%";
    c.PercentNegativePattern = "-n%";
    c.ShortDatePattern = "M/d/yyyy";
    c.LongDatePattern = "dddd, MMMM d, yyyy";
    c.ShortTimePattern = "h:mm tt";
    c.LongTimePattern = "h:mm:ss tt";
    return c;
}

// The continental European number style: "1.234,5" and "50 %".
CultureInfo MakeEuropean(std::string name, std::string language) {
    // The names and LongDatePattern are still the invariant culture's here, so each language built
    // on this has to set them itself.
    CultureInfo c = MakeInvariant();
    c.Name = std::move(name);
    c.TwoLetterLanguageName = std::move(language);
    c.DecimalSeparator = ",";
    c.GroupSeparator = ".";
    c.PercentPositivePattern = std::string("n") + Nbsp + "%";
    c.PercentNegativePattern = std::string("-n") + Nbsp + "%";
    c.ShortDatePattern = "dd/MM/yyyy";
    c.ShortTimePattern = "HH:mm";
    c.LongTimePattern = "HH:mm:ss";
    return c;
}

CultureInfo MakeGerman() {
    CultureInfo c = MakeEuropean("de-DE", "de");
    c.DateSeparator = ".";
    // The dots are part of the pattern, so a change of DateSeparator alone would not alter this
    // layout; only a "/" in a pattern follows it. Day 5 of month 3 gives "05.03." and the year.
    c.ShortDatePattern = "dd.MM.yyyy";
    c.LongDatePattern = "dddd, d. MMMM yyyy";
    // A list one name short still compiles and leaves its last entry empty; one name too many does
    // not compile.
    c.DayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.AbbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."};
    c.MonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    c.MonthGenitiveNames = c.MonthNames;
    c.AbbreviatedMonthNames = {"Jan.", "Feb.", "März",  "Apr.", "Mai",  "Juni",
                               "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
    return c;
}

CultureInfo MakeRussian() {
    CultureInfo c = MakeEuropean("ru-RU", "ru");
    c.GroupSeparator = Nbsp;
    c.DateSeparator = ".";
    c.ShortDatePattern = "dd.MM.yyyy";
    // The quotes keep the abbreviation after the year as literal text.
    c.LongDatePattern = "dddd, d MMMM yyyy 'г.'";
    c.DayNames = {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"};
    c.AbbreviatedDayNames = {"вс", "пн", "вт", "ср", "чт", "пт", "сб"};
    c.MonthNames = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                    "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    // Russian is the one language here with a list of its own for this: "5 марта" after a day
    // number, but "март" standing alone.
    c.MonthGenitiveNames = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                            "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    c.AbbreviatedMonthNames = {"янв.", "февр.", "март",  "апр.", "май",   "июнь",
                               "июль", "авг.",  "сент.", "окт.", "нояб.", "дек."};
    return c;
}

CultureInfo MakeFrench() {
    CultureInfo c = MakeEuropean("fr-FR", "fr");
    // The narrow space replaces both the inherited "." between groups and the wider space before
    // the percent sign, so both percent layouts are rebuilt as well.
    c.GroupSeparator = NarrowNbsp;
    c.PercentPositivePattern = std::string("n") + NarrowNbsp + "%";
    c.PercentNegativePattern = std::string("-n") + NarrowNbsp + "%";
    c.LongDatePattern = "dddd d MMMM yyyy";
    c.DayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    c.AbbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    c.MonthNames = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    c.MonthGenitiveNames = c.MonthNames;
    c.AbbreviatedMonthNames = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                               "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    return c;
}

CultureInfo MakePortuguese() {
    CultureInfo c = MakeEuropean("pt-BR", "pt");
    c.PercentPositivePattern = "n%";
    c.PercentNegativePattern = "-n%";
    // Unquoted, the d of "de" would be read as the day number. With the quotes, day 5 of the third
    // month reads "5 de março de" and the year.
    c.LongDatePattern = "dddd, d 'de' MMMM 'de' yyyy";
    c.DayNames = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                  "quinta-feira", "sexta-feira",   "sábado"};
    c.AbbreviatedDayNames = {"dom.", "seg.", "ter.", "qua.", "qui.", "sex.", "sáb."};
    c.MonthNames = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    c.MonthGenitiveNames = c.MonthNames;
    c.AbbreviatedMonthNames = {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.",
                               "jul.", "ago.", "set.", "out.", "nov.", "dez."};
    return c;
}

CultureInfo MakeItalian() {
    CultureInfo c = MakeEuropean("it-IT", "it");
    c.PercentPositivePattern = "n%";
    c.PercentNegativePattern = "-n%";
    c.LongDatePattern = "dddd d MMMM yyyy";
    c.DayNames = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};
    c.AbbreviatedDayNames = {"dom", "lun", "mar", "mer", "gio", "ven", "sab"};
    c.MonthNames = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                    "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    c.MonthGenitiveNames = c.MonthNames;
    c.AbbreviatedMonthNames = {"gen", "feb", "mar", "apr", "mag", "giu",
                               "lug", "ago", "set", "ott", "nov", "dic"};
    return c;
}

CultureInfo MakeSpanish() {
    CultureInfo c = MakeEuropean("es-ES", "es");
    c.LongDatePattern = "dddd, d 'de' MMMM 'de' yyyy";
    // A single H drops the leading zero: 9:05 here, 09:05 with the inherited pattern.
    c.ShortTimePattern = "H:mm";
    c.LongTimePattern = "H:mm:ss";
    c.DayNames = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    c.AbbreviatedDayNames = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
    c.MonthNames = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    c.MonthGenitiveNames = c.MonthNames;
    c.AbbreviatedMonthNames = {"ene", "feb", "mar", "abr", "may", "jun",
                               "jul", "ago", "sept", "oct", "nov", "dic"};
    return c;
}

const std::vector<CultureInfo>& SpecificCultures() {
    // English has to stay first, because English() returns the front of this list.
    static const std::vector<CultureInfo> cultures{MakeEnglish(), MakeGerman(),  MakeRussian(), MakeFrench(),
                                                   MakePortuguese(), MakeItalian(), MakeSpanish()};
    return cultures;
}

}  // namespace

const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo invariant = MakeInvariant();
    return invariant;
}

// Compares whole codes, so "DE" matches but "de-DE" does not. The invariant culture is not in the
// list, hence "iv" gives nullptr too. The pointer refers to the static table and must not be
// deleted.
const CultureInfo* CultureInfo::ForLanguageCode(std::string_view code) {
    for (const CultureInfo& c : SpecificCultures())
        if (engine::EqualsIgnoreCase(c.TwoLetterLanguageName, code)) return &c;
    return nullptr;
}

const CultureInfo& CultureInfo::English() { return SpecificCultures().front(); }

}  // namespace pryl
