// The phone server: HTTP for the page and a WebSocket per seat, all on one network
// thread with Boost.Beast. Every limit is checked here, and whatever breaks one is
// closed at once, never queued. All of Beast stays in this file: it compiles slowly.
#include "phones/phone_server.h"

#include "phones/page_files.h"
#include "phones/phone_messages.h"
#include "system/system.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <limits>
#include <map>
#include <set>
#include <thread>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The limits: a request's head, the time a connection has to finish its request or
// handshake, the messages a second a seat's pages may send (every frame counts, control
// frames too) and the bytes, the silence that lets go of a held spin, and the silence
// that closes a page (it pings every second).
constexpr std::size_t header_max = 8 * 1024;
constexpr auto handshake_time = 5s;
constexpr int messages_per_second = 20;
// A second's messages at their largest, with their frames' heads: a page never needs
// more, and a flood of empty frames reaches it long before it costs the game anything.
constexpr std::size_t bytes_per_second = messages_per_second * (phone_message_max + 14);
constexpr auto hold_silence = 2s;
constexpr auto idle_silence = 10s;
constexpr auto watch_period = 200ms;
// Actions waiting for the loop; the loop takes them every pass but none while the wheel
// turns, and the limits per seat keep three seats well under this.
constexpr std::size_t queue_max = 256;
// How long stopping waits for the last messages ("Gra zakończona") to go out.
constexpr auto stop_grace = 500ms;
// How many ports past the one wanted are tried when it is taken.
constexpr int port_tries = 20;

// The pools connections are counted in. Each has slots of its own, so that one pool
// filling up never costs another a connection: strangers can fill only their own pool,
// never take a seat's page its slot. A connection starts as a stranger's and moves to
// its seat's pool once its request names the seat with the seat's secret.
enum pool_id {
    strangers,  // nothing proven yet: a request being read, or the page's own files
    seats,      // a seat's page, or a request that named the seat and its secret
    audience,   // an audience page, or a request that named the audience's secret
    pool_count,
};

// How many connections a pool holds, and how many of them may share a key: a peer's
// address among strangers, a seat among the seats. A browser opens up to six at once for
// a page and its files; a seat needs its page, a reload and the reload's files.
struct pool_rule {
    int slots;
    int per_key;
};
// The audience's pages are all one key: in a room every phone has an address of its own,
// but a school's or a party's network may put many behind one. Its pages are never cut;
// the pool's other slots serve the requests for the audience's page on their way in.
constexpr int audience_requests = 12;
constexpr pool_rule pool_rules[pool_count] = {
    {24, 8},
    {4 * phone_seat_count, 4},
    {audience_page_max + audience_requests, audience_page_max + audience_requests},
};

// Connections waiting to be accepted: every slot of every pool.
constexpr int backlog = 24 + 4 * phone_seat_count + audience_page_max + audience_requests;

// An audience page may guess once in this many seconds; the game holds a page back the
// same after a wrong guess, and this keeps the queue to the loop short whatever pages do.
constexpr auto guess_pause = 5s;
// The audience's guesses and names waiting for the loop, at most, apart from the seats'.
constexpr std::size_t audience_queue_max = 128;
// Messages of its own an audience page may have waiting to go out; a page that reads
// slower than that is closed.
constexpr std::size_t told_max = 16;

// A connection of either kind, counted in one pool under one key, so that stopping can
// close them all and a full pool can make room.
struct session {
    pool_id pool = pool_count;  // pool_count: counted nowhere (new, or cut to make room)
    std::string key;            // the peer's address, or the seat
    std::uint64_t arrival = 0;  // the order it came into its pool in: smaller is older
    virtual ~session() = default;
    // Closes politely, once what is being sent is out.
    virtual void shut() = 0;
    // Closes at once, to make room.
    virtual void cut() = 0;
    // Never cut to make room: a seat's page.
    virtual bool kept() const { return false; }
};

// What a key's connections together may still send: their last messages' times, and the
// bytes read in the current second. Kept per key, not per connection, so that opening a
// new connection buys no more.
struct budget {
    std::array<steady::time_point, messages_per_second> recent{};  // the last messages' times
    int recent_next = 0;
    steady::time_point second_began{};
    std::size_t bytes = 0;
    steady::time_point used{};  // when it was last spent from
};

static void forget_session(session* s);

struct page_session;

static struct server_state {
    // A game that ends without stopping the server still ends: the thread is stopped
    // and joined, never left to terminate the program.
    ~server_state()
    {
        if (thread.joinable()) {
            io->stop();
            thread.join();
        }
    }

    phone_server_settings settings;
    std::unique_ptr<net::io_context> io;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<net::steady_timer> watch, grace;
    std::thread thread;
    std::atomic<int> port{0};
    std::string host;    // the Host header pages must send: address:port
    std::string bare_host;  // the address alone, as sent for port 80
    std::string origin;  // the Origin of the game's own page
    bool running = false;  // the loop's side: started and not yet stopped

    // The network thread's own.
    std::set<session*> sessions;
    std::uint64_t arrivals = 0;               // connections counted into a pool so far
    std::map<std::string, budget> budgets;    // by key: what each seat's pages may send
    std::array<std::shared_ptr<page_session>, phone_seat_count> holders;
    std::array<std::string, phone_seat_count> tables;  // each seat's latest snapshot
    std::map<int, std::shared_ptr<page_session>> audience_pages;  // by number: those through their handshake
    int audience_opened = 0;       // audience pages numbered so far
    std::string audience_table;    // the audience's latest snapshot
    std::array<std::string, phone_seat_count> names;   // each seat's name as the strips show it
    bool over = false;
    bool stopping = false;

    // Shared with the loop.
    std::mutex mutex;
    std::deque<phone_action> actions;
    std::deque<phone_action> audience_actions;  // the audience's, apart: taken between frames too
    long dropped = 0;  // actions a full queue dropped
    std::array<std::atomic<bool>, phone_seat_count> connected{};
    std::array<std::atomic<bool>, phone_seat_count> held{};  // a seat's page holds the spin

    // The loop's own: what it published last, so that nothing unchanged is posted.
    std::array<std::string, phone_seat_count> published;
    std::string audience_published;
} server;

std::string phone_secret()
{
    unsigned char bytes[16];
    if (!system_random_bytes(bytes, sizeof bytes)) {
        // Never a weaker secret: without the system's random source there is no game
        // with phones.
        std::perror("trebulon: getrandom");
        std::abort();
    }
    static const char digits[] = "0123456789abcdef";
    std::string secret;
    for (unsigned char b : bytes) {
        secret += digits[b >> 4];
        secret += digits[b & 15];
    }
    return secret;
}

// Whether given is the seat's secret, in a time that does not depend on where they differ.
static bool seat_secret_matches(int seat, std::string_view given)
{
    if (seat < 0 || seat >= phone_seat_count || !server.settings.open[seat])
        return false;
    const std::string& secret = server.settings.secrets[seat];
    unsigned diff = given.size() != secret.size() || secret.size() < 32;
    for (std::size_t i = 0; i < secret.size(); i++)
        diff |= (unsigned char)secret[i] ^ (unsigned char)(i < given.size() ? given[i] : 0);
    return diff == 0;
}

// Whether target after prefix is "/a/<the audience's secret>", compared as a seat's is.
static bool audience_target(std::string_view target, std::string_view prefix)
{
    const std::string& secret = server.settings.audience_secret;
    if (secret.size() < 32 || target.substr(0, prefix.size()) != prefix)
        return false;
    target.remove_prefix(prefix.size());
    if (target.substr(0, 3) != "/a/")
        return false;
    target.remove_prefix(3);
    unsigned diff = target.size() != secret.size();
    for (std::size_t i = 0; i < secret.size(); i++)
        diff |= (unsigned char)secret[i] ^ (unsigned char)(i < target.size() ? target[i] : 0);
    return diff == 0;
}

// Reads "/<seat 1..3>/<secret>" after prefix in target into a seat 0..2; -1 if the
// target has another shape or the secret is wrong.
static int seat_of_target(std::string_view target, std::string_view prefix)
{
    if (target.substr(0, prefix.size()) != prefix)
        return -1;
    target.remove_prefix(prefix.size());
    if (target.size() < 3 || target[0] != '/' || target[1] < '1' || target[1] > '3' || target[2] != '/')
        return -1;
    int seat = target[1] - '1';
    return seat_secret_matches(seat, target.substr(3)) ? seat : -1;
}

// Stopping ends as soon as the last connection has closed.
static void forget_session(session* s)
{
    server.sessions.erase(s);
    if (server.stopping && server.sessions.empty() && server.io)
        server.io->stop();
}

// Queues an action for the loop. A full queue drops it, counted and said once: the
// releases and leaves that must never be lost are the server's state as well.
static void queue_action(const phone_action& action)
{
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        // The audience's actions wait apart from the seats': its guesses and names at
        // most audience_queue_max, its joins and leaves always (a page's leave follows
        // its join, so they stay within the pages' count), so that the counts stay true.
        if (action.seat < 0) {
            const bool sparable = action.kind == phone_kind::guess || action.kind == phone_kind::name;
            if (sparable && server.audience_actions.size() >= audience_queue_max)
                return;
            server.audience_actions.push_back(action);
        } else if (server.actions.size() >= queue_max) {
            if (server.dropped++ == 0)
                std::fprintf(stderr, "trebulon: the game is not taking the phones' actions; "
                                     "those past %zu waiting are dropped\n", queue_max);
            return;
        } else {
            server.actions.push_back(action);
        }
    }
    if (server.settings.wake)
        server.settings.wake();
}

// Counts s into pool under key, making room first when the key has its share (its own
// oldest connection goes) or the pool is full (the pool's oldest goes). A seat's page is
// never cut; false, with s counted nowhere, when no room can be made.
static bool enter_pool(session* s, pool_id pool, const std::string& key)
{
    s->pool = pool_count;
    const pool_rule& rule = pool_rules[pool];
    for (;;) {
        int in_pool = 0, in_key = 0;
        session *oldest = nullptr, *oldest_of_key = nullptr;
        for (session* other : server.sessions) {
            if (other->pool != pool)
                continue;
            bool same = other->key == key;
            in_pool++;
            in_key += same;
            if (other->kept())
                continue;
            if (!oldest || other->arrival < oldest->arrival)
                oldest = other;
            if (same && (!oldest_of_key || other->arrival < oldest_of_key->arrival))
                oldest_of_key = other;
        }
        if (in_key < rule.per_key && in_pool < rule.slots)
            break;
        session* gone = in_key >= rule.per_key ? oldest_of_key : oldest;
        if (!gone)
            return false;
        gone->pool = pool_count;
        gone->cut();
    }
    s->pool = pool;
    s->key = key;
    s->arrival = ++server.arrivals;
    return true;
}

// The key's budget, made when first needed; it outlives the key's connections briefly,
// so that closing and opening again starts no new second.
static budget& budget_of(const std::string& key)
{
    return server.budgets[key];
}

// Spends one message from the budget: false when the key has sent its share in the last
// second, and the connection that sent it is to close.
static bool spend_message(budget& b)
{
    steady::time_point now = steady::now();
    b.used = now;
    steady::time_point& oldest = b.recent[b.recent_next];
    if (oldest != steady::time_point{} && now - oldest < 1s)
        return false;
    oldest = now;
    b.recent_next = (b.recent_next + 1) % messages_per_second;
    return true;
}

// Forgets the budgets of keys that have no connection left and have been quiet a while.
static void forget_quiet_budgets(steady::time_point now)
{
    for (auto it = server.budgets.begin(); it != server.budgets.end();) {
        bool in_use = now - it->second.used < 2s;
        for (session* s : server.sessions)
            in_use = in_use || s->key == it->first;
        it = in_use ? std::next(it) : server.budgets.erase(it);
    }
}

// The read side of a page's connection: reads only as many bytes as its key's budget has
// left this second. Once it is spent the read waits, costing nothing, until the watch
// closes the page.
struct budget_policy {
    budget* spent = nullptr;
    bool over = false;  // the budget ran out: the page is to close

    std::size_t available_read_bytes()
    {
        steady::time_point now = steady::now();
        if (now - spent->second_began >= 1s) {
            spent->second_began = now;
            spent->bytes = 0;
        }
        spent->used = now;
        if (spent->bytes >= bytes_per_second)
            over = true;
        return over ? 0 : bytes_per_second - spent->bytes;
    }
    void transfer_read_bytes(std::size_t n) { spent->bytes += n; }
    std::size_t available_write_bytes() { return std::numeric_limits<std::size_t>::max(); }
    void transfer_write_bytes(std::size_t) {}
    void on_timer() {}
};

using page_stream = beast::basic_stream<tcp, beast::tcp_stream::executor_type, budget_policy>;

// The key of a seat, for its pool and its budget.
static std::string seat_key(int seat)
{
    return "seat " + std::to_string(seat + 1);
}

// The key of an audience page's budget: each page has its own.
static std::string audience_key(int number)
{
    return "audience " + std::to_string(number);
}

// A seat's page connected over WebSocket, or an audience page's (seat -1, with its
// number; full: there was no room for it, and it is only told so).
struct page_session : session, std::enable_shared_from_this<page_session> {
    websocket::stream<page_stream> ws;
    beast::flat_buffer buffer;
    int seat;
    int number = 0;
    bool full = false;
    budget& spent;  // the seat's, shared by all its pages; an audience page's own
    std::deque<std::string> told;  // an audience page's own messages, each to be sent
    steady::time_point guessed{};  // an audience page's last guess passed on
    std::string writing, pending;
    std::string note;  // a reply that must go out after the snapshot: a name refused
    bool has_pending = false, write_busy = false, closing = false, close_sent = false;
    bool opened = false;  // through its handshake
    bool ended = false;
    bool holding = false;  // the page holds the spin button
    steady::time_point heard = steady::now();
    http::request<http::empty_body> request;  // the opening handshake's, kept while it is answered

    page_session(tcp::socket&& socket, int seat_, int number_ = 0)
        : ws(budget_policy{&budget_of(seat_ >= 0 ? seat_key(seat_) : audience_key(number_))}, std::move(socket)),
          seat(seat_), number(number_), spent(budget_of(seat_ >= 0 ? seat_key(seat_) : audience_key(number_)))
    {
        server.sessions.insert(this);
    }
    ~page_session() override { forget_session(this); }

    bool kept() const override { return seat < 0 ? !full : server.holders[seat].get() == this; }

    void accept(http::request<http::empty_body>&& opening)
    {
        request = std::move(opening);
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = handshake_time;
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        ws.set_option(timeout);
        ws.read_message_max(phone_message_max);
        // Control frames count as messages: a flood of pings closes the page before its
        // answers cost anything.
        ws.control_callback([this](websocket::frame_type, beast::string_view) {
            if (!spend_message(spent))
                drop();
        });
        ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error)
                self->end();
            else if (self->seat < 0)
                self->join_audience();
            else
                self->take_seat();
        });
    }

    // An audience page is one of the audience now, or is told it is full and closed.
    void join_audience()
    {
        opened = true;
        if (full || server.stopping) {
            send(full ? write_audience_full() : write_phone_over());
            close_after_writes();
            read();
            return;
        }
        server.audience_pages[number] = shared_from_this();
        heard = steady::now();
        if (server.over)
            send(write_phone_over());
        else if (!server.audience_table.empty())
            send(server.audience_table);
        read();
    }

    // A message of an audience page's own: never replaced by a newer table.
    void tell(const std::string& text)
    {
        if (closing)
            return;
        if (told.size() >= told_max) {
            drop();
            return;
        }
        told.push_back(text);
        if (!write_busy)
            write_next();
    }

    // The seat is this page's now; a page that had it is told and closed.
    void take_seat()
    {
        opened = true;
        if (server.stopping) {
            // The game ends as the page arrives: it is told so, then closed.
            if (server.over)
                send(write_phone_over());
            close_after_writes();
            read();
            return;
        }
        std::shared_ptr<page_session>& holder = server.holders[seat];
        if (holder) {
            std::shared_ptr<page_session> old = holder;
            holder = shared_from_this();
            old->let_go();
            old->send(write_phone_taken());
            old->close_after_writes();
        }
        holder = shared_from_this();
        server.connected[seat] = true;
        heard = steady::now();
        if (server.over)
            send(write_phone_over());
        else if (!server.tables[seat].empty())
            send(server.tables[seat]);
        read();
    }

    // A held spin button is let go of.
    void let_go()
    {
        if (holding) {
            queue_action({seat, phone_kind::spin_up, 0, "", 0, ""});
            server.held[seat] = false;
        }
        holding = false;
    }

    void read()
    {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                self->end();
            else
                self->take_message();
        });
    }

    void take_message()
    {
        // More than the seat's messages within a second closes the page.
        if (!spend_message(spent)) {
            drop();
            return;
        }
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        phone_action action;
        name_fault fault = name_fault::none;
        phone_message kind = phone_message::refused;
        if (ws.got_text() && seat >= 0 && server.holders[seat].get() == this)
            kind = read_phone_message(text, seat, &action, &fault);
        else if (ws.got_text() && seat < 0 && !full)
            kind = read_audience_message(text, number, &action);
        // A guess too soon after the last is answered here, never passed on.
        if (kind == phone_message::action && action.kind == phone_kind::guess) {
            steady::time_point now = steady::now();
            if (guessed != steady::time_point{} && now - guessed < guess_pause) {
                heard = now;
                tell(write_audience_not_now());
                read();
                return;
            }
            guessed = now;
        }
        // Only what is taken shows the page is alive.
        if (kind != phone_message::refused)
            heard = steady::now();
        // A seat's name must be its own; the audience's names stand nowhere on the table.
        if (kind == phone_message::action && seat >= 0 && !action.name.empty() && name_taken(action.name)) {
            kind = phone_message::bad_name;
            fault = name_fault::taken;
            action.name.clear();
        }
        // A name refused is told to the page with its reason; a join still joins, with
        // no name, and the seat keeps the name it had.
        if (kind == phone_message::bad_name) {
            note = write_phone_name_refused(fault);
            send_note();
            if (action.kind == phone_kind::join)
                queue_action(action);
        }
        if (kind == phone_message::action && seat >= 0 &&
            (action.kind == phone_kind::join || action.kind == phone_kind::name) && !action.name.empty())
            server.names[seat] = action.name;
        if (kind == phone_message::action) {
            if (action.kind == phone_kind::spin_down || action.kind == phone_kind::spin_up) {
                holding = action.kind == phone_kind::spin_down;
                server.held[seat] = holding;
            }
            queue_action(action);
        }
        // A ping is answered when nothing else is on its way: a table tells as much.
        if (kind == phone_message::ping && !write_busy && !has_pending)
            send(write_phone_pong());
        read();
    }

    // Whether another seat shows name now, or has just been given it.
    bool name_taken(const std::string& name)
    {
        for (int other = 0; other < phone_seat_count; other++)
            if (other != seat && same_phone_name(name, server.names[other]))
                return true;
        return false;
    }

    // Sends the note after what is being sent; a newer note replaces one not yet sent.
    void send_note()
    {
        if (!write_busy && !closing)
            write_next();
    }

    // Sends text after what is being sent; a snapshot not yet sent gives way to a newer.
    void send(const std::string& text)
    {
        if (closing)
            return;
        pending = text;
        has_pending = true;
        if (!write_busy)
            write_next();
    }

    void close_after_writes()
    {
        closing = true;
        if (!write_busy)
            write_next();
    }

    void write_next()
    {
        if (!told.empty() || has_pending || !note.empty()) {
            // The snapshot first, so that a refusal is read against the table it follows;
            // an audience page's own messages before either.
            if (!told.empty()) {
                writing = std::move(told.front());
                told.pop_front();
            } else if (has_pending) {
                writing = std::move(pending);
                has_pending = false;
            } else {
                writing = std::move(note);
                note.clear();
            }
            write_busy = true;
            ws.text(true);
            ws.async_write(net::buffer(writing), [self = shared_from_this()](beast::error_code error, std::size_t) {
                self->write_busy = false;
                if (error)
                    self->drop();
                else
                    self->write_next();
            });
        } else if (closing && !close_sent) {
            close_sent = true;
            write_busy = true;
            ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
                self->write_busy = false;
                self->drop();
            });
        }
    }

    // Closes the connection at once; the read then fails and ends the session.
    void drop()
    {
        beast::get_lowest_layer(ws).close();
    }

    void cut() override { drop(); }

    // A page is closed politely once its last messages are out; one still in its
    // handshake is closed as it ends it (take_seat).
    void shut() override
    {
        if (opened)
            close_after_writes();
    }

    // The page is gone: a seat it held is free, with its spin let go of; an audience
    // page leaves the audience.
    void end()
    {
        if (ended)
            return;
        ended = true;
        drop();
        if (seat < 0) {
            auto it = server.audience_pages.find(number);
            if (it != server.audience_pages.end() && it->second.get() == this) {
                server.audience_pages.erase(it);
                queue_action({-1, phone_kind::leave, 0, "", number, ""});
            }
            return;
        }
        if (server.holders[seat].get() == this) {
            let_go();
            server.holders[seat].reset();
            server.connected[seat] = false;
            queue_action({seat, phone_kind::leave, 0, "", 0, ""});
        }
    }

    // Called every watch period: a silent page lets go of its spin, then is closed.
    void check_silence(steady::time_point now)
    {
        if (ended)
            return;
        if (now - heard > hold_silence)
            let_go();
        if (now - heard > idle_silence || beast::get_lowest_layer(ws).rate_policy().over)
            drop();
    }
};

static const page_file* find_page_file(std::string_view name)
{
    for (unsigned i = 0; i < page_file_count; i++)
        if (name == page_files[i].path)
            return &page_files[i];
    return nullptr;
}

// The page shown for an address that opens no seat.
static const char refusal_page[] =
    "<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<title>Trebulon</title><link rel=\"icon\" href=\"/icon.svg\" type=\"image/svg+xml\">"
    "<link rel=\"stylesheet\" href=\"/phone.css\"></head>"
    "<body class=\"refused\"><main><h1>Trebulon</h1>"
    "<p>Ten adres nie otwiera żadnego miejsca przy stole.</p>"
    "<p>Zeskanuj kod swojego miejsca z dużego ekranu.</p></main></body></html>\n";

// A request on its own connection: a page file, or a WebSocket's opening handshake.
struct http_session : session, std::enable_shared_from_this<http_session> {
    beast::tcp_stream stream;
    std::string head;  // the request's head as read, up to its empty line
    std::optional<http::request_parser<http::empty_body>> parser;
    http::response<http::string_body> response;

    explicit http_session(tcp::socket&& socket) : stream(std::move(socket)) { server.sessions.insert(this); }
    ~http_session() override { forget_session(this); }

    // Reads the head whole before parsing it: the parser takes the request line and the
    // fields apart, so only this holds the head, both together, to 8 KiB.
    void start()
    {
        stream.expires_after(handshake_time);
        net::async_read_until(stream, net::dynamic_buffer(head, header_max), "\r\n\r\n",
                              [self = shared_from_this()](beast::error_code error, std::size_t length) {
                                  if (!error && self->parse(length))
                                      self->answer();
                              });
    }

    // Parses the head read; true for a whole request with no body.
    bool parse(std::size_t length)
    {
        parser.emplace();
        parser->header_limit(header_max);
        parser->body_limit(0);
        beast::error_code error;
        net::const_buffer rest(head.data(), length);
        while (rest.size() > 0 && !parser->is_done() && !error) {
            std::size_t used = parser->put(rest, error);
            if (used == 0)
                break;
            rest += used;
        }
        return !error && parser->is_done();
    }

    // The Host header names the address served (no other name, so no DNS rebinding);
    // a browser leaves out port 80.
    bool host_matches(const http::request<http::empty_body>& request)
    {
        beast::string_view host = request[http::field::host];
        return beast::iequals(host, server.host) || (server.port == 80 && beast::iequals(host, server.bare_host));
    }

    bool origin_matches(const http::request<http::empty_body>& request)
    {
        beast::string_view origin = request[http::field::origin];
        return beast::iequals(origin, server.origin) ||
               (server.port == 80 && beast::iequals(origin, "http://" + server.bare_host));
    }

    void answer()
    {
        http::request<http::empty_body> request = parser->release();
        std::string_view target(request.target().data(), request.target().size());
        if (websocket::is_upgrade(request)) {
            int seat = seat_of_target(target, "/ws");
            if (host_matches(request) && origin_matches(request) && seat >= 0 &&
                !server.stopping && spend_message(budget_of(seat_key(seat)))) {
                // The connection is the page's now, counted in its seat's pool; opening
                // counts as one of the seat's messages, so reopening buys no more.
                pool = pool_count;
                auto page = std::make_shared<page_session>(stream.release_socket(), seat);
                if (enter_pool(page.get(), seats, seat_key(seat)))
                    page->accept(std::move(request));
                else
                    page->drop();
                return;
            }
            if (host_matches(request) && origin_matches(request) && audience_target(target, "/ws") &&
                !server.stopping) {
                open_audience_page(std::move(request));
                return;
            }
            reply(http::status::forbidden, "text/plain; charset=utf-8", "refused\n");
        } else if (!host_matches(request))
            reply(http::status::misdirected_request, "text/plain; charset=utf-8", "wrong host\n");
        else if (request.method() != http::verb::get)
            reply(http::status::method_not_allowed, "text/plain; charset=utf-8", "GET only\n");
        else if (const page_file* file = target.size() > 1 && target.substr(1) != "index.html"
                                              ? find_page_file(target.substr(1))
                                              : nullptr)
            reply(http::status::ok, file->type, std::string((const char*)file->data, file->size));
        else if (audience_target(target, "")) {
            // The audience's secret proven: answered from the audience's slots.
            enter_pool(this, audience, "audience");
            const page_file* file = find_page_file("index.html");
            reply(http::status::ok, file->type, std::string((const char*)file->data, file->size));
        } else if (int seat = seat_of_target(target, ""); seat >= 0) {
            // A seat's secret proven: answered from the seat's slots, whatever strangers hold.
            enter_pool(this, seats, seat_key(seat));
            const page_file* file = find_page_file("index.html");
            reply(http::status::ok, file->type, std::string((const char*)file->data, file->size));
        } else
            reply(http::status::forbidden, "text/html; charset=utf-8", refusal_page);
    }

    // An audience page: one of the audience while there is room, counted in its pool;
    // past the last, it stays a stranger's connection only to be told it is full.
    void open_audience_page(http::request<http::empty_body>&& request)
    {
        const bool full = (int)server.audience_pages.size() >= audience_page_max;
        pool = pool_count;
        auto page = std::make_shared<page_session>(stream.release_socket(), -1, ++server.audience_opened);
        page->full = full;
        if (full ? enter_pool(page.get(), strangers, key) : enter_pool(page.get(), audience, "audience"))
            page->accept(std::move(request));
        else
            page->drop();
    }

    // Answers and closes: every request has a connection of its own.
    void reply(http::status status, const char* type, std::string body)
    {
        response.result(status);
        response.version(11);
        response.set(http::field::content_type, type);
        response.set(http::field::cache_control, "no-store");
        response.set("X-Content-Type-Options", "nosniff");
        response.set("Referrer-Policy", "no-referrer");
        response.set("X-Frame-Options", "DENY");
        response.set("Content-Security-Policy",
                     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                     "connect-src ws://" + server.host + "; base-uri 'none'; form-action 'none'; "
                     "frame-ancestors 'none'");
        response.keep_alive(false);
        response.body() = std::move(body);
        response.prepare_payload();
        http::async_write(stream, response, [self = shared_from_this()](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    void shut() override { stream.close(); }

    void cut() override { stream.close(); }
};

// The peer's address, the key of a stranger's connections.
static std::string peer_of(const tcp::socket& socket)
{
    beast::error_code error;
    tcp::endpoint peer = socket.remote_endpoint(error);
    return error ? std::string() : peer.address().to_string();
}

static void accept_next()
{
    server.acceptor->async_accept([](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted || server.stopping)
            return;
        if (!error) {
            // A stranger's connection: when its address has its share, or strangers fill
            // their pool, the oldest goes, never the newcomer, so a page that reloads
            // gets in while others hold idle connections.
            std::string peer = peer_of(socket);
            auto request = std::make_shared<http_session>(std::move(socket));
            if (enter_pool(request.get(), strangers, peer))
                request->start();
        }
        accept_next();
    });
}

static void watch_pages()
{
    server.watch->expires_after(watch_period);
    server.watch->async_wait([](beast::error_code error) {
        if (error || server.stopping)
            return;
        steady::time_point now = steady::now();
        for (session* s : server.sessions)
            if (auto* page = dynamic_cast<page_session*>(s))
                page->check_silence(now);
        forget_quiet_budgets(now);
        watch_pages();
    });
}

// Listens on the port wanted or, when it is taken, on one of the next ones.
static bool listen_on(const net::ip::address& address, int port, std::string* error)
{
    beast::error_code ec;
    int tries = port == 0 ? 1 : port_tries;
    for (int i = 0; i < tries && port + i <= 65535; i++) {
        tcp::acceptor acceptor(*server.io);
        tcp::endpoint endpoint(address, (unsigned short)(port + i));
        acceptor.open(endpoint.protocol(), ec);
        if (!ec)
            acceptor.set_option(net::socket_base::reuse_address(true), ec);
        if (!ec)
            acceptor.bind(endpoint, ec);
        if (!ec)
            acceptor.listen(backlog, ec);
        if (!ec) {
            server.port = acceptor.local_endpoint().port();
            server.acceptor = std::make_unique<tcp::acceptor>(std::move(acceptor));
            return true;
        }
    }
    if (error)
        *error = "no port to listen on at " + address.to_string() + ": " + ec.message();
    return false;
}

bool phone_server_start(const phone_server_settings& settings, std::string* error)
{
    if (server.running)
        phone_server_stop();
    beast::error_code ec;
    net::ip::address address = net::ip::make_address(settings.address, ec);
    if (ec) {
        if (error)
            *error = "not a numeric address: " + settings.address;
        return false;
    }
    server.settings = settings;
    server.io = std::make_unique<net::io_context>(1);
    if (!listen_on(address, settings.port, error)) {
        server.io.reset();
        return false;
    }
    std::string name = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    server.bare_host = name;
    server.host = name + ":" + std::to_string(server.port);
    server.origin = "http://" + server.host;
    server.over = false;
    server.stopping = false;
    server.holders = {};
    server.tables = {};
    server.names = {};
    server.published = {};
    server.audience_pages.clear();
    server.audience_opened = 0;
    server.audience_table.clear();
    server.audience_published.clear();
    for (auto& seat : server.connected)
        seat = false;
    for (auto& seat : server.held)
        seat = false;
    server.budgets.clear();
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        server.actions.clear();
        server.audience_actions.clear();
        server.dropped = 0;
    }
    server.watch = std::make_unique<net::steady_timer>(*server.io);
    server.grace = std::make_unique<net::steady_timer>(*server.io);
    accept_next();
    watch_pages();
    server.thread = std::thread([] { server.io->run(); });
    server.running = true;
    return true;
}

int phone_server_port()
{
    return server.port;
}

void phone_server_stop()
{
    if (!server.running)
        return;
    // The pages get what was still to be sent, "Gra zakończona" included, and a close;
    // whatever is left after a short grace is cut.
    net::post(*server.io, [] {
        server.stopping = true;
        beast::error_code ignored;
        server.acceptor->close(ignored);
        server.watch->cancel();
        std::vector<session*> open(server.sessions.begin(), server.sessions.end());
        for (session* s : open)
            s->shut();
        if (server.sessions.empty())
            server.io->stop();
        server.grace->expires_after(stop_grace);
        server.grace->async_wait([](beast::error_code) { server.io->stop(); });
    });
    server.thread.join();
    server.holders = {};
    server.audience_pages.clear();
    server.grace.reset();
    server.watch.reset();
    server.acceptor.reset();
    server.io.reset();  // destroys what was still pending, the sessions with it
    for (auto& seat : server.connected)
        seat = false;
    for (auto& seat : server.held)
        seat = false;
    if (server.dropped > 0)
        std::fprintf(stderr, "trebulon: %ld of the phones' actions were dropped in all\n", server.dropped);
    server.running = false;
}

bool phone_server_take(phone_action* action)
{
    std::lock_guard<std::mutex> lock(server.mutex);
    if (server.actions.empty())
        return false;
    *action = std::move(server.actions.front());
    server.actions.pop_front();
    return true;
}

bool phone_server_take_audience(phone_action* action)
{
    std::lock_guard<std::mutex> lock(server.mutex);
    if (server.audience_actions.empty())
        return false;
    *action = std::move(server.audience_actions.front());
    server.audience_actions.pop_front();
    return true;
}

void phone_server_publish(const std::array<phone_table, phone_seat_count>& tables)
{
    if (!server.running)
        return;
    for (int seat = 0; seat < phone_seat_count; seat++) {
        std::string text = write_phone_table(tables[seat]);
        if (text == server.published[seat])
            continue;
        server.published[seat] = text;
        net::post(*server.io, [seat, text = std::move(text), names = tables[seat].names] {
            server.over = false;
            server.names = names;
            server.tables[seat] = text;
            if (server.holders[seat])
                server.holders[seat]->send(text);
        });
    }
}

void phone_server_game_over()
{
    if (!server.running)
        return;
    net::post(*server.io, [] {
        server.over = true;
        for (auto& holder : server.holders)
            if (holder)
                holder->send(write_phone_over());
        for (auto& [number, page] : server.audience_pages)
            page->send(write_phone_over());
    });
    // A table published after this is sent again, even if it is the same.
    server.published = {};
    server.audience_published.clear();
}

bool phone_server_connected(int seat)
{
    return seat >= 0 && seat < phone_seat_count && server.connected[seat];
}

bool phone_server_holding(int seat)
{
    return seat >= 0 && seat < phone_seat_count && server.held[seat];
}

void phone_server_publish_audience(const phone_table& view)
{
    if (!server.running)
        return;
    std::string text = write_phone_table(view);
    if (text == server.audience_published)
        return;
    server.audience_published = text;
    net::post(*server.io, [text = std::move(text)] {
        server.over = false;
        server.audience_table = text;
        for (auto& [number, page] : server.audience_pages)
            page->send(text);
    });
}

// Posts text to the audience page numbered page, as a message of its own.
static void tell_audience_page(int page, std::string text)
{
    if (!server.running)
        return;
    net::post(*server.io, [page, text = std::move(text)] {
        auto it = server.audience_pages.find(page);
        if (it != server.audience_pages.end())
            it->second->tell(text);
    });
}

void phone_server_tell_audience(int page, const audience_view& view)
{
    tell_audience_page(page, write_audience_view(view));
}

void phone_server_answer_audience(int page, audience_answer answer, int gained)
{
    if (answer == audience_answer::full)
        tell_audience_page(page, write_audience_full());
    else if (answer == audience_answer::not_now)
        tell_audience_page(page, write_audience_not_now());
    else
        tell_audience_page(page, write_audience_answer(answer == audience_answer::right, gained));
}
