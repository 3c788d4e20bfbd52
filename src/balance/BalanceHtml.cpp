// The report as one page: the summary of every band, the plots, the per-hit table, the play
// figures, and what reproduces them.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "balance/BalanceReport.h"

namespace {

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string percent(double fraction, int decimals = 2) {
    if (std::isnan(fraction)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f %%", decimals, fraction * 100);
    return text;
}

std::string range(double low, double high) {
    if (std::isnan(low) || std::isnan(high)) return "";
    return percent(low) + " &ndash; " + percent(high);
}

std::string cell(const std::string& html, const char* cls = nullptr) {
    return cls ? "<td class=\"" + std::string(cls) + "\">" + html + "</td>"
               : "<td>" + html + "</td>";
}

bool writeFile(const std::string& path, const std::string& content, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (out) return true;
    *error = "cannot write " + path;
    return false;
}

const char* kStyle =
    "body{font-family:'DejaVu Sans',sans-serif;margin:24px;color:#222;max-width:1500px}"
    "h1{font-size:22px}h2{font-size:18px;margin-top:28px}"
    "table{border-collapse:collapse;font-size:12px;margin:8px 0}"
    "th,td{border:1px solid #ccc;padding:3px 6px;text-align:left;vertical-align:top}"
    "th{background:#eef3f8}td.n{text-align:right;white-space:nowrap}"
    "tr.play td{background:#f6fbf3}img{max-width:100%;border:1px solid #ddd;margin:6px 0}"
    "code{background:#f3f3f3;padding:1px 4px}dt{font-weight:bold}dd{margin:0 0 6px 16px}";

}  // namespace

std::string BalanceReport::roomTable() const {
    const std::vector<Band> all = bands();
    auto find = [&](const std::string& room, const std::string& rule,
                    const std::string& target) -> const Band* {
        for (const Band& b : all)
            if (b.room == room && b.rule.rfind(rule, 0) == 0 && b.target == target) return &b;
        return nullptr;
    };
    auto interval = [](const Band* b, bool simulated) {
        if (!b) return std::string("-");
        const double v = simulated ? b->simulated : b->exact;
        if (std::isnan(v)) return std::string("-");
        std::string text = percent(v, 1);
        if (simulated && !std::isnan(b->halfWidth)) {
            char more[32];
            std::snprintf(more, sizeof more, " +- %.1f", b->halfWidth * 100);
            text += more;
        }
        return text;
    };
    std::string out =
        "| room | cannon | per hit, ordinary fish | in play | all in | wins | sessions | above "
        "80,000,000 coins | skill nets |\n|---|---|---|---|---|---|---|---|---|\n";
    for (const PlayLab::Room& room : rooms) {
        const std::string name = PlayLab::roomName(room);
        const Band* perHit = find(name, "plain", "ordinary fish 0-23");
        const Band* inPlay = find(name, "in play", "every shot, chains included");
        const Band* allIn = find(name, "in play", "all in: stakes and prizes");
        const Band* rich = find(name, "wealthy", "ordinary fish 0-23");
        const Band* skill = find(name, "skill cannons", "area net or laser beam, ordinary fish");
        int cannon = 0, sessions = 0;
        std::string wins = "-";
        for (const PlayLab::RoomReturn& r : play) {
            if (!(r.room == room)) continue;
            cannon = r.cannonValue;
            sessions = r.players * r.model.days;
            if (room.mode != 0) wins = std::to_string(r.wins) + " of " + std::to_string(r.batches);
        }
        out += "| " + name + " | " + (cannon ? std::to_string(cannon) : "-") + " | " +
               interval(perHit, false) + " | " + interval(inPlay, true) + " | " +
               (room.mode == 0 ? std::string("-") : interval(allIn, true)) + " | " + wins + " | " +
               (sessions ? std::to_string(sessions) : "-") + " | " +
               (rich ? percent(rich->exact, 1) : "-") + " | " +
               (skill ? percent(skill->low, 1) + " to " + percent(skill->high, 1) : "-") + " |\n";
    }
    return out;
}

bool BalanceReport::write(const std::string& dir, std::string* error) const {
    mkdir(dir.c_str(), 0755);
    const std::string base = dir.back() == '/' ? dir : dir + "/";
    if (!plot(base + "returns.png", error) || !plotSessions(base + "sessions.png", error) ||
        !writeFile(base + "rtp.csv", csv(), error))
        return false;

    const std::vector<Band> all = bands();
    std::string bandsCsv =
        "room,mode,period,rule,target,exact,low,high,simulated,half_width_95,sample,unit,note\n";
    auto number = [](double v) {
        if (std::isnan(v)) return std::string();
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", v);
        return std::string(text);
    };
    auto quoted = [](const std::string& s) {
        std::string out = "\"";
        for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    for (const Band& b : all) {
        bandsCsv += b.room + "," + quoted(b.mode) + "," + b.period + "," + quoted(b.rule) + "," +
                    quoted(b.target) + "," + number(b.exact) + "," + number(b.low) + "," +
                    number(b.high) + "," + number(b.simulated) + "," + number(b.halfWidth) + "," +
                    (b.sample > 0 ? std::to_string(b.sample) : "") + "," + b.sampleUnit + "," +
                    quoted(b.note) + "\n";
    }
    if (!writeFile(base + "bands.csv", bandsCsv, error) ||
        !writeFile(base + "readme-table.md", roomTable(), error))
        return false;

    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">";
    page += "<title>Deepshot return to player</title><style>";
    page += kStyle;
    page += "</style></head><body>\n<h1>Deepshot: return to player</h1>\n";
    page +=
        "<p>Coins won per coin spent, measured through the game's own catch and payout code. "
        "100 % pays the shot back.</p>\n<dl>";
    page +=
        "<dt>Version</dt><dd>Deepshot " + escape(version.empty() ? "unknown" : version) + "</dd>";
    page += "<dt>Command</dt><dd><code>" + escape(command) + "</code></dd>";
    char line[1024];
    std::snprintf(line, sizeof line,
                  "<dt>Seeds</dt><dd>seed %llu: every per-hit row and every player draws on a "
                  "stream of its own, its seed mixed (splitmix64) from the seed and the row or "
                  "the room and player; the figures do not depend on how many processes ran</dd>",
                  seed);
    page += line;
    std::snprintf(line, sizeof line,
                  "<dt>Per hit</dt><dd>%lld draws a simulated row, %zu rows; the exact figure "
                  "is chance &times; mean payout from the tables</dd>",
                  hitsPerRow, hits.size());
    page += line;
    if (playHours > 0) {
        const int players = play.empty() ? 0 : play.front().players;
        std::snprintf(line, sizeof line,
                      "<dt>Session model</dt><dd>%d player(s) a room, each playing one session "
                      "of %.2f game hours a day for %d day(s) (%.2f game hours a room). Day 1 is "
                      "a new player's: beginner rules, an empty prize pool; each later day the "
                      "player claims the daily reward in the hall and plays on with the wallet, "
                      "pool and progress of the day before. The shooter holds the finger on fish "
                      "with the room's highest cannon%s; the wallet is topped up when it runs "
                      "dry.</dd>",
                      players, session.sessionHours, session.days,
                      players * session.sessionHours * session.days,
                      playSkills ? " and takes the area and laser cannons every 45 s" : "");
        page += line;
    }
    if (hasTable) {
        std::snprintf(line, sizeof line,
                      "<dt>Catch table</dt><dd>%s: the player's match and duel chances replaced "
                      "as the game-data server would; the plus state %.4g %% of the time</dd>",
                      escape(table.path).c_str(), table.plusShare);
        page += line;
    } else {
        page +=
            "<dt>Catch table</dt><dd>none: matches and duels use the built-in table "
            "(96.88 % on ordinary fish). A server table replaces it and may return anything "
            "its chances give; run with <code>--catch-table FILE</code> to measure one.</dd>";
    }
    page += "</dl>\n";

    page +=
        "<h2 id=\"bands\">Summary of every "
        "band</h2>\n<table><tr><th>room</th><th>mode</th><th>period</th>"
        "<th>rule</th><th>target</th><th>exact</th><th>range</th><th>simulated</th>"
        "<th>&plusmn; 95 %</th><th>sample</th><th>note</th></tr>\n";
    for (const Band& b : all) {
        const bool inPlay = b.rule.rfind("in play", 0) == 0;
        page += inPlay ? "<tr class=\"play\">" : "<tr>";
        page += cell(escape(b.room)) + cell(escape(b.mode)) + cell(escape(b.period)) +
                cell(escape(b.rule)) + cell(escape(b.target)) + cell(percent(b.exact), "n") +
                cell(range(b.low, b.high), "n") + cell(percent(b.simulated), "n") +
                cell(percent(b.halfWidth), "n") +
                cell(b.sample > 0 ? std::to_string(b.sample) + " " + b.sampleUnit : "", "n") +
                cell(escape(b.note)) + "</tr>\n";
    }
    page += "</table>\n";

    page +=
        "<h2 id=\"plots\">Return per hit and per room</h2>\n"
        "<img src=\"returns.png\" alt=\"return by fish kind and by room\" width=\"1400\" "
        "height=\"960\">\n";
    page +=
        "<h2 id=\"sessions\">Return against session length</h2>\n<p>The return of a session cut "
        "short "
        "after each batch, over every session of the room's players, with its 95 % "
        "interval.</p>\n<img src=\"sessions.png\" alt=\"return against session length\" "
        "width=\"1400\">\n";
    page +=
        "<h2 id=\"tables\">Tables</h2>\n<p>Every figure as CSV: <a "
        "href=\"bands.csv\">bands.csv</a> (the "
        "summary above), <a href=\"rtp.csv\">rtp.csv</a> (every per-hit row and room). The "
        "lab's text output:</p>\n<pre>" +
        escape(text()) + "</pre>\n";
    page += "</body></html>\n";
    return writeFile(base + "index.html", page, error);
}
