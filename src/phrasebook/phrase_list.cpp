// Phrase lists: reading the written lists, their headings, and refusing repeats.
#include "phrasebook/phrase_list.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/phrase_format.h"
#include "base/letter_text.h"
#include "base/letters.h"
#include "system/system.h"

// A reason given in both languages.
static phrase_reason reason(const std::string& pl, const std::string& en)
{
    return phrase_reason{pl, en};
}

// The line without the ends a text file may give it: CR, blanks, a UTF-8 byte order mark.
static std::string trimmed(std::string line)
{
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Whether the whole line is well-formed UTF-8.
static bool utf8_text(const std::string& line)
{
    for (size_t i = 0; i < line.size();) {
        const int n = utf8_length(line, i);
        if (n == 0)
            return false;
        i += static_cast<size_t>(n);
    }
    return true;
}

// Letter-code text with every letter's marks taken off (Ą is A, Ż and Ź are Z): a
// letter with a diacritic follows its plain letter in the alphabet.
static std::string without_marks(const std::string& words)
{
    std::string plain;
    for (char c : words) {
        int k = key_of_code(c);
        while (k > 1 && std::islower(static_cast<unsigned char>(key_alphabet[k - 1])))
            k--;
        plain += k ? key_alphabet[k - 1] : c;
    }
    return plain;
}

// The category a heading line "[Name]" names, -1 for no known name.
static int category_of_heading(const std::string& heading)
{
    std::string words, label;
    std::vector<std::string> dropped;
    if (!encode_phrase(heading.substr(1, heading.size() - 2), words, dropped).en.empty())
        return -1;
    for (int c = 0; c < category_count; c++)
        if (encode_phrase(category_labels[c], label, dropped).en.empty() &&
            without_marks(label) == without_marks(words))
            return c;
    return -1;
}

// The eight headings, for a message that names an unknown one.
static std::string every_heading()
{
    std::string list;
    for (int c = 0; c < category_count; c++)
        list += std::string(c ? " " : "") + "[" + category_labels[c] + "]";
    return list;
}

// Adds a refusal of line number of file.
static void refuse(phrase_list& list, const std::string& file, int line, const phrase_reason& why)
{
    list.refusals.push_back(phrase_refusal{file, line, why});
}

// Checks and lays out one written phrase of category; good ones join the list.
static void read_phrase(phrase_list& list, listed_phrase p)
{
    phrase_reason why = encode_phrase(p.text, p.words, p.dropped);
    if (why.en.empty())
        why = lay_out_phrase(p.words, p.board);
    if (!why.en.empty())
        refuse(list, p.file, p.line, why);
    else
        list.phrases.push_back(p);
}

// Line by line: a heading sets the category of the phrases under it. Phrases under an
// unknown heading go with its refusal, and of the phrases before any heading only the
// first is refused: one fix mends them all.
void read_phrase_text(const std::string& name, const std::string& text, phrase_list& list)
{
    constexpr int no_heading_yet = -1, unknown_heading = -2;
    int category = no_heading_yet;
    int told_no_heading = 0;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        number++;
        const std::string line = trimmed(raw);
        // Blank lines and lines starting with '#' are notes for whoever edits the list.
        if (line.empty() || line[0] == '#')
            continue;
        if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
            category = category_of_heading(line);
            if (!utf8_text(line)) {
                // Its phrases stay unread: saving the file again as UTF-8 mends them all.
                category = unknown_heading;
                refuse(list, name, number, reason(not_utf8_pl, not_utf8_en));
            } else if (category < 0) {
                category = unknown_heading;
                refuse(list, name, number,
                       reason("nieznana kategoria " + line + "; kategorie to " + every_heading(),
                              "unknown category " + line + "; the categories are " +
                                  every_heading()));
            }
        } else if (category == no_heading_yet && !told_no_heading) {
            told_no_heading = 1;
            refuse(list, name, number,
                   reason("hasło przed nagłówkiem kategorii, takim jak [Miejsce]",
                          "a phrase before any category heading, such as [Miejsce]"));
        } else if (category >= 0) {
            read_phrase(list, listed_phrase{name, number, category, line, "", "", {}});
        }
    }
}

// The whole of a file; false when it cannot be opened or read through.
static bool read_whole_file(const std::string& path, std::string& bytes)
{
    std::ifstream in(system_path(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream whole;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        whole.write(block, in.gcount());
    bytes = whole.str();
    return !in.bad();
}

// A list with nothing to draw from would leave the game without a puzzle.
static void refuse_if_empty(phrase_list& list, const std::string& name)
{
    if (list.phrases.empty() && list.refusals.empty())
        refuse(list, name, 0, reason("nie ma ani jednego hasła", "holds no phrase"));
}

phrase_list read_phrase_lists(const std::vector<std::string>& paths)
{
    phrase_list list;
    for (const std::string& path : paths) {
        std::string bytes;
        if (read_whole_file(path, bytes))
            read_phrase_text(path, bytes, list);
        else
            refuse(list, path, 0, reason("nie da się odczytać pliku", "cannot be read"));
    }
    find_repeats(list);
    refuse_if_empty(list, paths.empty() ? "" : paths.front());
    return list;
}

phrase_list check_phrase_text(const std::string& name, const std::string& text)
{
    phrase_list list;
    read_phrase_text(name, text, list);
    find_repeats(list);
    refuse_if_empty(list, name);
    return list;
}

// "file:line" of a phrase, for messages.
static std::string place_of(const listed_phrase& p)
{
    return p.file + ":" + std::to_string(p.line);
}

// A word's stem: the word without up to two final vowels, so that the forms of one
// word share it (PRACA and PRACE, PAN and PANA, KLEKS and KLEKSA). A stem shorter than
// three letters would join unrelated words, so a short word is its own stem.
static std::string stem_of(const std::string& word)
{
    size_t end = word.size();
    for (int i = 0; i < 2 && end > 0; i++) {
        const int k = key_of_code(word[end - 1]);
        if (k == 0 || !key_is_vowel(k))
            break;
        end--;
    }
    return end >= 3 ? word.substr(0, end) : word;
}

// A phrase as the near-repeat rule sees it: its words' stems and lengths.
struct stemmed_phrase {
    std::vector<std::string> stems;
    std::vector<int> lengths;
    int letters = 0;
};

// Stems every word of a letter-code phrase.
static stemmed_phrase stemmed(const std::string& words)
{
    stemmed_phrase s;
    for (const std::string& w : split_words(words)) {
        s.stems.push_back(stem_of(w));
        s.lengths.push_back(int(w.size()));
        s.letters += int(w.size());
    }
    return s;
}

// Most words of a that match words of b in the same order, and the letters of a among
// them: the longest common run of stems, not necessarily touching.
static std::pair<int, int> common_words(const stemmed_phrase& a, const stemmed_phrase& b)
{
    const size_t n = a.stems.size(), m = b.stems.size();
    std::vector<std::vector<std::pair<int, int>>> best(n + 1,
                                                       std::vector<std::pair<int, int>>(m + 1));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;) {
            best[i][j] = std::max(best[i + 1][j], best[i][j + 1]);
            if (a.stems[i] == b.stems[j]) {
                const std::pair<int, int> with = {best[i + 1][j + 1].first + 1,
                                                  best[i + 1][j + 1].second + a.lengths[i]};
                best[i][j] = std::max(best[i][j], with);
            }
        }
    return best[0][0];
}

// Two phrases are near repeats when the shorter one is the longer one's words in
// another form, give or take one word: at least two of its words match in order, at
// most one does not, and the matching ones hold at least half its letters. This takes
// "Syzyfowa praca" and "Syzyfowe prace", "Pan Kleks" and "Akademia Pana Kleksa",
// "Młynek do kawy" and "Ekspres do kawy", but not two proverbs that share "nie ma" and
// "bez", nor two people who share a first name.
static int near_repeats(const stemmed_phrase& a, const stemmed_phrase& b)
{
    const bool a_shorter = a.letters != b.letters ? a.letters < b.letters
                                                  : a.stems.size() <= b.stems.size();
    const stemmed_phrase& shorter = a_shorter ? a : b;
    const auto [words, letters] = common_words(shorter, a_shorter ? b : a);
    return words >= 2 && int(shorter.stems.size()) - words <= 1 && 2 * letters >= shorter.letters;
}

// The keys under which a phrase is filed for the near-repeat search: every pair of its
// stems in order. Near repeats share at least one, so only phrases filed under a key of
// a new phrase need comparing, and a long list is not compared pair by pair.
static std::vector<std::string> pair_keys(const stemmed_phrase& s)
{
    std::vector<std::string> keys;
    for (size_t i = 0; i < s.stems.size(); i++)
        for (size_t j = i + 1; j < s.stems.size(); j++)
            keys.push_back(s.stems[i] + " " + s.stems[j]);
    return keys;
}

// The earliest kept phrase that p nearly repeats, or -1.
static int earlier_near_repeat(const stemmed_phrase& p, const std::vector<stemmed_phrase>& kept,
                               const std::map<std::string, std::vector<int>>& filed)
{
    std::set<int> candidates;
    for (const std::string& key : pair_keys(p))
        if (const auto it = filed.find(key); it != filed.end())
            candidates.insert(it->second.begin(), it->second.end());
    for (int k : candidates)
        if (near_repeats(p, kept[k]))
            return k;
    return -1;
}

// A phrase whose words came earlier, in any category, or nearly did, is refused: a
// list with the same phrase twice would only make it likelier, and a near repeat gives
// the answer away to whoever remembers the first.
void find_repeats(phrase_list& list)
{
    std::vector<listed_phrase> kept;
    std::vector<stemmed_phrase> kept_stems;
    std::map<std::string, int> seen;                 // words -> index in kept
    std::map<std::string, std::vector<int>> filed;   // pair key -> indices in kept
    for (const listed_phrase& p : list.phrases) {
        if (const auto same = seen.find(p.words); same != seen.end()) {
            const std::string first = place_of(kept[same->second]);
            refuse(list, p.file, p.line, reason("powtarza " + first, "duplicate of " + first));
            continue;
        }
        const stemmed_phrase stems = stemmed(p.words);
        if (const int near = earlier_near_repeat(stems, kept_stems, filed); near >= 0) {
            const std::string first = place_of(kept[near]) + " (" + kept[near].text + ")";
            refuse(list, p.file, p.line,
                   reason("prawie powtarza " + first, "nearly repeats " + first));
            continue;
        }
        seen[p.words] = int(kept.size());
        for (const std::string& key : pair_keys(stems))
            filed[key].push_back(int(kept.size()));
        kept.push_back(p);
        kept_stems.push_back(stems);
    }
    list.phrases = kept;
}

std::string refusal_text(const phrase_refusal& refusal)
{
    const std::string place =
        refusal.file + (refusal.line ? ":" + std::to_string(refusal.line) : "") + ": ";
    return place + refusal.reason.pl + "\n" + place + refusal.reason.en + "\n";
}

void print_layouts(const phrase_list& list, std::ostream& out)
{
    for (int c = 0; c < category_count; c++) {
        int first = 1;
        for (const listed_phrase& p : list.phrases) {
            if (p.category != c)
                continue;
            if (first)
                out << "[" << category_labels[c] << "]\n";
            first = 0;
            out << "\n" << place_of(p) << "  " << p.text << "\n" << preview_board(p.board);
        }
        if (!first)
            out << "\n";
    }
}
