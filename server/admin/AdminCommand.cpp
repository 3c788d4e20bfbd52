/*
 * Parses an operator's words, picks one handler by the first word and lets it check its input
 * before it writes to the store. Handlers print their result on out and return the exit status.
 * Bad input is thrown as BadInput, mostly through need, and runAdminCommand turns it into a
 * message and status 2, so a new check belongs before the first write of its handler. The command
 * itself is words()[0], so the counts given to wordCount include it.
 */
#include "server/admin/AdminCommand.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "server/accounts/AccountService.h"
#include "server/accounts/PasswordHasher.h"
#include "server/accounts/ProgressFields.h"
#include "server/base/Arguments.h"
#include "server/base/Clock.h"
#include "server/base/Text.h"
#include "server/content/AnnouncementRules.h"
#include "server/content/CatchTables.h"

namespace deepshot::server {

namespace {

constexpr int kDone = 0;
constexpr int kBadInput = 2;
constexpr int64_t kMaxResult = 2147483647;  // the game reads the result as an int

// Thrown for bad input; carries the message for the operator.
struct BadInput {
    std::string message;
};

// The caller builds the message even when the condition holds, so its expression must be valid in
// both cases.
void need(bool condition, const std::string& message) {
    if (!condition) throw BadInput{message};
}

void onlyOptions(const Arguments& a, const std::vector<std::string>& known) {
    // The names come out of a map in sorted order; the first unknown one is reported and ends the
    // command.
    for (const auto& name : a.unknownOptions(known)) throw BadInput{"unknown option --" + name};
}

void wordCount(const Arguments& a, size_t count, const char* usage) {
    need(a.words().size() == count, std::string("usage: ") + usage);
}

// YYYY-MM-DD: the first second after that UTC day.
int64_t endOfDay(const std::string& date) {
    std::tm tm{};
    std::istringstream in(date);
    in >> std::get_time(&tm, "%Y-%m-%d");
    // fail() is tested before peek(), because peek() at the end of the stream can set the fail bit
    // itself. The length test refuses short forms such as 2024-1-5.
    need(!in.fail() && in.peek() == EOF && date.size() == 10,
         "--expires takes a date YYYY-MM-DD, not \"" + date + "\"");
    // timegm normalises tm in place, so the typed day and month are kept for comparison:
    // 2023-02-30 turns into 2 March and is refused.
    int day = tm.tm_mday, month = tm.tm_mon;
    int64_t start = timegm(&tm);
    need(tm.tm_mday == day && tm.tm_mon == month, "no such date: " + date);
    // The bound is exclusive. For 2024-05-31 it is 2024-06-01 00:00:00Z, and that later date is
    // what code list prints.
    return start + 86400;
}

std::string dateOf(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // A four-digit year gives 20 characters and the ending null, which fit in 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &utc);
    return text;
}

int announce(const Arguments& a, Store& store, std::ostream& out) {
    wordCount(a, 2, "announce set --title T --content C");
    need(a.words()[1] == "set", "usage: announce set --title T --content C");
    onlyOptions(a, {"title", "content"});
    auto title = a.option("title"), typed = a.option("content");
    need(title && typed, "announce set needs --title and --content");
    // The content is converted before the check, so the text that is checked is the text that is
    // stored.
    std::string content = announcementContent(*typed);
    std::string problem = announcementProblem(*title, content);
    need(problem.empty(), problem);
    out << "announcement version " << store.addAnnouncement(*title, content) << "\n";
    return kDone;
}

int code(const Arguments& a, Store& store, std::ostream& out, const Clock& clock) {
    const char* usage = "code add CODE --result R [--uses N] [--expires YYYY-MM-DD] | code list";
    need(a.words().size() >= 2, std::string("usage: ") + usage);
    if (a.words()[1] == "list") {
        wordCount(a, 2, "code list");
        onlyOptions(a, {});
        for (const auto& c : store.codes()) {
            int redeemed = 0, confirmed = 0;
            // The totals are counted from the redemptions at each listing, with one call to the
            // store per code.
            for (const auto& r : store.redemptions(c.code)) {
                ++redeemed;
                confirmed += r.confirmed;
            }
            out << c.code << " result=" << c.result << " uses_left=" << c.usesLeft
                << " expires=" << (c.expiresAt ? dateOf(*c.expiresAt) : "never")
                << " redeemed=" << redeemed << " confirmed=" << confirmed << "\n";
        }
        return kDone;
    }
    need(a.words()[1] == "add" && a.words().size() == 3, std::string("usage: ") + usage);
    onlyOptions(a, {"result", "uses", "expires"});
    RedeemCode c;
    c.code = a.words()[2];
    need(isCleanText(c.code, 1, 80),
         "a code is 1..80 characters of UTF-8 without control characters");
    auto result = a.option("result");
    need(result.has_value(),
         "code add needs --result R (0..7 an item, 8 VIP, 9 starter, "
         "10 and above coins)");
    auto r = parseInteger(*result, 0, kMaxResult);
    need(r.has_value(), "--result is a whole number in 0.." + std::to_string(kMaxResult));
    c.result = *r;
    // Without --uses or --expires the field keeps the value a new RedeemCode starts with.
    if (auto uses = a.option("uses")) {
        // The upper limit of one billion fits an int, so the cast below loses nothing.
        auto n = parseInteger(*uses, 1, 1000000000);
        need(n.has_value(), "--uses is a whole number of at least 1");
        c.usesLeft = static_cast<int>(*n);
    }
    if (auto expires = a.option("expires")) {
        c.expiresAt = endOfDay(*expires);
        // Today's UTC date passes, since its bound is the coming midnight. Yesterday's bound is
        // the midnight already reached, so it is refused.
        need(*c.expiresAt > clock(), "--expires " + *expires + " is already past");
    }
    // addCode itself tells whether the code was new, so no lookup is made beforehand.
    need(store.addCode(c), "the code " + c.code + " exists already");
    out << "code " << c.code << " added\n";
    return kDone;
}

int setSwitch(const Arguments& a, Store& store, std::ostream& out) {
    wordCount(a, 4, "switch set NAME VALUE");
    need(a.words()[1] == "set", "usage: switch set NAME VALUE");
    onlyOptions(a, {});
    const std::string& name = a.words()[2];
    bool nameOk = !name.empty() && name.size() <= 64;
    // The cast matters because isalnum is undefined for a negative char, which a byte of 0x80 or
    // more can be.
    for (char ch : name)
        nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
    need(nameOk, "a switch name is 1..64 letters, digits or '_'");
    // A value such as -1 arrives here as a word, because only a leading double dash marks an
    // option. The bounds are those of a 32-bit int, so the cast below is exact.
    auto value = parseInteger(a.words()[3], -2147483648LL, 2147483647LL);
    need(value.has_value(), "a switch value is a whole number");
    store.setSwitch(name, static_cast<int>(*value));
    out << "switch " << name << " = " << *value << "\n";
    return kDone;
}

// --return-band LOW-HIGH: the per-hit returns in percent a table should keep to.
std::pair<double, double> returnBand(const Arguments& a) {
    const auto text = a.option("return-band");
    if (!text) return {90, 99};
    // The split is at the first dash: 90-99 gives 90 and 99, while -5-10 leaves an empty low part
    // and is refused.
    const size_t dash = text->find('-');
    auto read = [](const std::string& part, double* value) {
        char* end = nullptr;
        *value = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it cannot use, so "99%" fails on the percent sign.
        // The empty part needs its own test, since there end points at the terminator too.
        return !part.empty() && *end == '\0';
    };
    double low = 0, high = 0;
    // The && chain runs left to right, so low and high are compared only after both parts were
    // read. A NaN fails these comparisons and is refused.
    need(dash != std::string::npos && read(text->substr(0, dash), &low) &&
             read(text->substr(dash + 1), &high) && low >= 0 && low <= high,
         "--return-band takes LOW-HIGH in percent, such as 90-99, not \"" + *text + "\"");
    return {low, high};
}

int tables(const Arguments& a, Store& store, std::ostream& out, std::ostream& err) {
    wordCount(a, 4, "tables set INDEX FILE [--return-band LOW-HIGH]");
    need(a.words()[1] == "set", "usage: tables set INDEX FILE [--return-band LOW-HIGH]");
    onlyOptions(a, {"return-band"});
    // The band is read before anything is stored, so a malformed one leaves the old table in
    // place.
    const auto [low, high] = returnBand(a);
    auto index = parseInteger(a.words()[2], 0, 3);
    need(index.has_value(), "the table index is 0, 1, 2 or 3");
    std::ifstream file(a.words()[3], std::ios::binary);
    need(file.good(), "cannot read " + a.words()[3]);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // What is stored and measured below is the reply made from the file, not the file's own text.
    auto reply = catchTablesReply(text.str(), &error);
    need(reply.has_value(), a.words()[3] + ": " + error);
    store.setCatchTables(static_cast<int>(*index), *reply);
    out << "catch table " << *index << " set\n";
    // A table may return anything its chances give; say so when it leaves the band.
    const CatchTableReturn r = catchTableReturn(*reply);
    // Leaving the band only warns: the table is already stored and the status stays kDone. The
    // limits belong to the band, so exactly 90 or 99 gives no warning by default.
    if (r.mixed < low || r.mixed > high) {
        char line[300];
        std::snprintf(line, sizeof line,
                      "deepshot-server: warning: catch table %d returns %.2f %% per hit on "
                      "ordinary fish (minus state %.2f %%, plus state %.2f %% for %.4g %% of the "
                      "time), outside the band %g-%g %%\n",
                      static_cast<int>(*index), r.mixed, r.minus, r.plus, r.plusShare, low, high);
        err << line;
    }
    return kDone;
}

int shop(const Arguments& a, Store& store, std::ostream& out) {
    wordCount(a, 3, "shop set NAME --start 0|1 --url URL");
    need(a.words()[1] == "set", "usage: shop set NAME --start 0|1 --url URL");
    onlyOptions(a, {"start", "url"});
    ShopEntry entry;
    entry.name = a.words()[2];
    need(entry.name == "google" || entry.name == "bp" || entry.name == "ml" ||
             entry.name == "openurl",
         "the shop entries are google, bp, ml and openurl");
    auto start = a.option("start");
    auto url = a.option("url");
    // The entry goes to the store whole, so a missing option is refused rather than filled in from
    // the old entry.
    need(start && url, "shop set needs --start 0|1 and --url URL (\"\" for none)");
    need(*start == "0" || *start == "1", "--start is 0 or 1");
    entry.start = *start == "1";
    entry.url = *url;
    // rfind with position 0 looks only at the start of the string, so the scheme must come first.
    // An empty url is accepted with either start value.
    need(entry.url.empty() ||
             ((entry.url.rfind("https://", 0) == 0 || entry.url.rfind("http://", 0) == 0) &&
              isCleanText(entry.url, 8, 2000) && entry.url.find(' ') == std::string::npos),
         "--url is an http or https address without spaces, or \"\"");
    store.setShopEntry(entry);
    out << "shop " << entry.name << " set\n";
    return kDone;
}

int account(const Arguments& a, Store& store, std::istream& in, std::ostream& out) {
    const char* usage = "account list | account progress ID FIELD=VALUE... | account password ID";
    need(a.words().size() >= 2, std::string("usage: ") + usage);
    onlyOptions(a, {});
    const std::string& what = a.words()[1];
    if (what == "list") {
        wordCount(a, 2, "account list");
        for (const auto& acc : store.accounts()) {
            out << acc.userId << " created=" << dateOf(acc.createdAt);
            for (const auto& [field, value] : acc.progress) out << " " << field << "=" << value;
            out << "\n";
        }
        return kDone;
    }
    need(a.words().size() >= 3, std::string("usage: ") + usage);
    const std::string& id = a.words()[2];
    if (what == "progress") {
        need(a.words().size() >= 4, "usage: account progress ID FIELD=VALUE...");
        std::map<std::string, int64_t> fields;
        for (size_t i = 3; i < a.words().size(); ++i) {
            const std::string& pair = a.words()[i];
            size_t eq = pair.find('=');
            // Without an equals sign eq is npos and substr gives the whole word; the check below
            // refuses it before eq + 1 is used.
            std::string field = pair.substr(0, eq);
            need(eq != std::string::npos && isProgressField(field),
                 "\"" + pair +
                     "\": the fields are gamemoney, gamezuanshi, playerlevel, "
                     "playerexp, prevtime, logindays, unlockRoomNum, leijichongzhi, yiyuangoumai, "
                     "player_vip, gameMaxPao, typefanwei and typejiguang");
            auto value = parseInteger(pair.substr(eq + 1), -2147483648LL, 2147483647LL);
            need(value.has_value(), "\"" + pair + "\": the value is a whole number");
            // A field named twice keeps its last value: playerlevel=3 playerlevel=5 passes on 5.
            fields[field] = *value;
        }
        // All pairs are parsed before this single call, so a mistake in the last one leaves the
        // account as it was.
        need(store.setProgress(id, fields), "no account " + id);
        out << "account " << id << " progress set\n";
        return kDone;
    }
    if (what == "password") {
        wordCount(a, 3, "account password ID  (the password on standard input)");
        // The account is looked up before the prompt, so a mistyped ID is reported before a
        // password is entered.
        need(store.account(id).has_value(), "no account " + id);
        std::string password;
        {
            // Typed at a terminal, the password is not shown.
            const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
            termios saved{};
            // Piped input, or a terminal whose settings cannot be read, takes the plain branch
            // without a prompt.
            if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
                termios quiet = saved;
                quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
                tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
                std::cerr << "password: " << std::flush;
                std::getline(in, password);
                // The saved settings must go back once the line is read, or the terminal would
                // stay without echo after the command ends.
                tcsetattr(STDIN_FILENO, TCSANOW, &saved);
                // The Enter key was not echoed either, so the line break is written here.
                std::cerr << "\n";
            } else {
                std::getline(in, password);
            }
        }
        // getline removes the line feed only, so input with CRLF line ends still carries a
        // carriage return.
        if (!password.empty() && password.back() == '\r') password.pop_back();
        need(AccountService::isValidCredential(password),
             "a password is 6..18 characters of UTF-8 without control characters");
        std::string hash = PasswordHasher().hash(password);
        // Checked before the write, so a failed hash does not replace the old one.
        need(!hash.empty(), "cannot hash the password (out of memory)");
        store.setPasswordHash(id, hash);
        // A new password lifts a lock.
        store.updateLoginGuard(id, [](LoginGuard) { return LoginGuard{}; });
        out << "account " << id << " password set\n";
        return kDone;
    }
    throw BadInput{std::string("usage: ") + usage};
}

// order list: every order of the sandbox web shop, oldest first. order void ID: an open or paid
// order is voided (refunded, for a paid one), so no report can credit it; a credited one keeps
// its state, since its goods are in the game already.
int order(const Arguments& a, Store& store, std::ostream& out) {
    const char* usage = "order list | order void ID";
    need(a.words().size() >= 2, std::string("usage: ") + usage);
    onlyOptions(a, {});
    if (a.words()[1] == "list") {
        wordCount(a, 2, "order list");
        for (const Order& o : store.orders()) {
            out << o.id << " device=" << o.deviceNo << " item=" << o.item << " amount=" << o.amount
                << " state=" << orderStateName(o.state) << " created=" << dateOf(o.createdAt)
                << "\n";
        }
        return kDone;
    }
    need(a.words()[1] == "void" && a.words().size() == 3, std::string("usage: ") + usage);
    const std::string& id = a.words()[2];
    auto found = store.order(id);
    need(found.has_value(), "no order " + id);
    // A move succeeds only from the state named, which is how the message knows the old state.
    // Open is tried before Paid, so an order that becomes paid between the two calls is still
    // voided by the second.
    for (OrderState from : {OrderState::Open, OrderState::Paid}) {
        if (store.moveOrder(id, from, OrderState::Void)) {
            out << "order " << id << " void (was " << orderStateName(from) << ")\n";
            return kDone;
        }
    }
    // Neither move applied. The state is read again, so the message gives the present one and not
    // the one in found.
    throw BadInput{"order " + id + " is " + orderStateName(store.order(id)->state) +
                   (store.order(id)->state == OrderState::Credited
                        ? ": its goods are in the game already"
                        : ": nothing to void")};
}

// backup FILE | restore FILE: done here (SQLite), or the command that does it printed on the
// standard output (PostgreSQL), which is not done and exits 2.
int copy(const Arguments& a, Store& store, std::ostream& out, std::ostream& err) {
    const std::string& what = a.words()[0];
    wordCount(a, 2, (what + " FILE").c_str());
    onlyOptions(a, {});
    const std::string& file = a.words()[1];
    // No value means the store did the copy itself; a value is the command the operator has to
    // run.
    auto command = what == "backup" ? store.backup(file) : store.restore(file);
    if (command) {
        err << "deepshot-server: this database is " << (what == "backup" ? "backed up" : "restored")
            << " with its own tools; run:\n";
        // The explanation goes to err, so out holds nothing but the command.
        out << *command << "\n";
        return kBadInput;
    }
    out << (what == "backup" ? "backed up to " : "restored from ") << file << "\n";
    return kDone;
}

}  // namespace

bool isAdminCommand(const std::string& word) {
    // Keep this list in step with the dispatch in runAdminCommand. The account handler is the
    // fall-through there, so a word added only here would run it.
    return word == "announce" || word == "code" || word == "switch" || word == "tables" ||
           word == "shop" || word == "account" || word == "order" || word == "backup" ||
           word == "restore";
}

int runAdminCommand(const std::vector<std::string>& args, Store& store, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    const Clock clock = systemClock();
    try {
        std::string error;
        // parse writes to error only when it fails, so the string has to start empty.
        Arguments a = Arguments::parse(args, &error);
        need(error.empty(), error);
        // The empty test comes first, because words()[0] does not exist when no words were given.
        need(!a.words().empty() && isAdminCommand(a.words()[0]),
             "unknown command; the commands are announce, code, switch, tables, shop, account, "
             "order, backup, restore");
        const std::string& command = a.words()[0];
        if (command == "announce") return announce(a, store, out);
        if (command == "code") return code(a, store, out, clock);
        if (command == "switch") return setSwitch(a, store, out);
        if (command == "tables") return tables(a, store, out, err);
        if (command == "shop") return shop(a, store, out);
        if (command == "order") return order(a, store, out);
        if (command == "backup" || command == "restore") return copy(a, store, out, err);
        return account(a, store, in, out);
    } catch (const BadInput& bad) {
        err << "deepshot-server: " << bad.message << "\n";
        return kBadInput;
    } catch (const StoreError& failure) {
        // A database failure gets status 1 to tell it from bad input. Exceptions of other types
        // pass on to the caller.
        err << "deepshot-server: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace deepshot::server
