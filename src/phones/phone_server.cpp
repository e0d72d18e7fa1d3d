// The phone server: HTTP for the page and a WebSocket per seat, all on one network
// thread with Boost.Beast. Every limit is checked here, and whatever breaks one is
// closed at once, never queued. All of Beast stays in this file: it compiles slowly.
#include "phones/phone_server.h"

#include "phones/page_files.h"
#include "phones/phone_messages.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The limits: a request's headers, the connections open at once, the time a connection
// has to finish its request or handshake, the messages a second a page may send, the
// silence that lets go of a held spin, and the silence that closes a page (it pings
// every second).
constexpr std::size_t header_max = 8 * 1024;
constexpr int connection_max = 32;
constexpr auto handshake_time = 5s;
constexpr int messages_per_second = 20;
constexpr auto hold_silence = 2s;
constexpr auto idle_silence = 10s;
constexpr auto watch_period = 200ms;
// Actions waiting for the loop; the loop takes them every pass, so this is never
// reached unless the loop has stopped.
constexpr std::size_t queue_max = 256;
// How long stopping waits for the last messages ("Gra zakończona") to go out.
constexpr auto stop_grace = 500ms;
// How many ports past the one wanted are tried when it is taken.
constexpr int port_tries = 20;

// A connection of either kind, so that stopping can close them all.
struct session {
    virtual ~session() = default;
    virtual void shut() = 0;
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
    int connections = 0;
    std::set<session*> sessions;
    std::array<std::shared_ptr<page_session>, phone_seat_count> holders;
    std::array<std::string, phone_seat_count> tables;  // each seat's latest snapshot
    bool over = false;
    bool stopping = false;

    // Shared with the loop.
    std::mutex mutex;
    std::deque<phone_action> actions;
    std::array<std::atomic<bool>, phone_seat_count> connected{};

    // The loop's own: what it published last, so that nothing unchanged is posted.
    std::array<std::string, phone_seat_count> published;
} server;

std::string phone_secret()
{
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Never a weaker secret: without the system's random source there is no game
            // with phones.
            std::perror("trebulon: getrandom");
            std::abort();
        }
        got += (std::size_t)n;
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

static void queue_action(const phone_action& action)
{
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        if (server.actions.size() >= queue_max)
            return;
        server.actions.push_back(action);
    }
    if (server.settings.wake)
        server.settings.wake();
}

// One slot of the connections allowed, held by a connection while it lives.
struct connection_slot {
    bool held = true;
    connection_slot() { server.connections++; }
    connection_slot(connection_slot&& other) noexcept { other.held = false; }
    connection_slot(const connection_slot&) = delete;
    ~connection_slot()
    {
        if (held)
            server.connections--;
    }
};

// A seat's page connected over WebSocket.
struct page_session : session, std::enable_shared_from_this<page_session> {
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    connection_slot slot;
    int seat;
    std::string writing, pending;
    bool has_pending = false, write_busy = false, closing = false, close_sent = false;
    bool opened = false;  // through its handshake
    bool ended = false;
    bool holding = false;  // the page holds the spin button
    steady::time_point heard = steady::now();
    std::array<steady::time_point, messages_per_second> recent{};  // the last messages' times
    int recent_next = 0;
    http::request<http::empty_body> request;  // the opening handshake's, kept while it is answered

    page_session(beast::tcp_stream&& stream, connection_slot&& s, int seat_)
        : ws(std::move(stream)), slot(std::move(s)), seat(seat_)
    {
        server.sessions.insert(this);
    }
    ~page_session() override { forget_session(this); }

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
        ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error)
                self->end();
            else
                self->take_seat();
        });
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
        if (holding)
            queue_action({seat, phone_kind::spin_up, 0, "", 0, ""});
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
        // More than the allowed messages within a second closes the page.
        steady::time_point now = steady::now();
        steady::time_point& oldest = recent[recent_next];
        if (oldest != steady::time_point{} && now - oldest < 1s) {
            drop();
            return;
        }
        oldest = now;
        recent_next = (recent_next + 1) % messages_per_second;
        heard = now;
        std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        phone_action action;
        phone_message kind = ws.got_text() && server.holders[seat].get() == this
                                 ? read_phone_message(text, seat, &action)
                                 : phone_message::refused;
        if (kind == phone_message::action) {
            if (action.kind == phone_kind::spin_down)
                holding = true;
            if (action.kind == phone_kind::spin_up)
                holding = false;
            queue_action(action);
        }
        // A ping is answered when nothing else is on its way: a table tells as much.
        if (kind == phone_message::ping && !write_busy && !has_pending)
            send(write_phone_pong());
        read();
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
        if (has_pending) {
            writing = std::move(pending);
            has_pending = false;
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
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

    // A page is closed politely once its last messages are out; one still in its
    // handshake is closed as it ends it (take_seat).
    void shut() override
    {
        if (opened)
            close_after_writes();
    }

    // The page is gone: a seat it held is free, with its spin let go of.
    void end()
    {
        if (ended)
            return;
        ended = true;
        drop();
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
        if (now - heard > idle_silence)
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
    beast::flat_buffer buffer{header_max * 2};
    std::optional<http::request_parser<http::empty_body>> parser;
    http::response<http::string_body> response;
    connection_slot slot;

    explicit http_session(tcp::socket&& socket) : stream(std::move(socket)) { server.sessions.insert(this); }
    ~http_session() override { forget_session(this); }

    void start()
    {
        parser.emplace();
        parser->header_limit(header_max);
        parser->body_limit(0);
        stream.expires_after(handshake_time);
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (!error)
                self->answer();
        });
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
                !server.stopping) {
                auto page = std::make_shared<page_session>(std::move(stream), std::move(slot), seat);
                page->accept(std::move(request));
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
        else if (seat_of_target(target, "") >= 0) {
            const page_file* file = find_page_file("index.html");
            reply(http::status::ok, file->type, std::string((const char*)file->data, file->size));
        } else
            reply(http::status::forbidden, "text/html; charset=utf-8", refusal_page);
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

    void shut() override
    {
        beast::error_code ignored;
        stream.socket().close(ignored);
    }
};

static void accept_next()
{
    server.acceptor->async_accept([](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted || server.stopping)
            return;
        if (!error) {
            if (server.connections >= connection_max) {
                beast::error_code ignored;
                socket.close(ignored);  // one too many: closed at once
            } else
                std::make_shared<http_session>(std::move(socket))->start();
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
            acceptor.listen(connection_max, ec);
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
    server.published = {};
    for (auto& seat : server.connected)
        seat = false;
    {
        std::lock_guard<std::mutex> lock(server.mutex);
        server.actions.clear();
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
    server.grace.reset();
    server.watch.reset();
    server.acceptor.reset();
    server.io.reset();  // destroys what was still pending, the sessions with it
    for (auto& seat : server.connected)
        seat = false;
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

void phone_server_publish(const std::array<phone_table, phone_seat_count>& tables)
{
    if (!server.running)
        return;
    for (int seat = 0; seat < phone_seat_count; seat++) {
        std::string text = write_phone_table(tables[seat]);
        if (text == server.published[seat])
            continue;
        server.published[seat] = text;
        net::post(*server.io, [seat, text = std::move(text)] {
            server.over = false;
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
    });
    // A table published after this is sent again, even if it is the same.
    server.published = {};
}

bool phone_server_connected(int seat)
{
    return seat >= 0 && seat < phone_seat_count && server.connected[seat];
}

void phone_server_publish_audience(const phone_table&) {}

void phone_server_tell_audience(int, const std::string&) {}
