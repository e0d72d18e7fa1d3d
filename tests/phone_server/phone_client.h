// A raw client of the phone server for its tests and benchmark: a TCP connection to
// 127.0.0.1 with a time limit on every read, requests written by hand, and WebSocket
// frames masked as a browser's are.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

// A raw connection to the server, with a time limit on every read.
struct connection {
    int fd = -1;
    bool timed_out = false;  // a read ran out of time: the server neither sent nor closed
    // from: the loopback address the connection comes from, as another machine in the
    // room would have one of its own (the server is always 127.0.0.1).
    explicit connection(int port, int seconds = 8, const char* from = nullptr)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{seconds, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (from) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            inet_pton(AF_INET, from, &source.sin_addr);
            (void)!bind(fd, (sockaddr*)&source, sizeof source);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, (sockaddr*)&address, sizeof address) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~connection()
    {
        if (fd >= 0)
            close(fd);
    }
    void send_text(const std::string& text) { (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
    // Exactly n bytes, or nothing when the connection ends or the time runs out.
    std::optional<std::string> read_bytes(std::size_t n)
    {
        std::string bytes(n, '\0');
        for (std::size_t got = 0; got < n;) {
            ssize_t r = recv(fd, &bytes[got], n - got, 0);
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                timed_out = true;
            if (r <= 0)
                return std::nullopt;
            got += r;
        }
        return bytes;
    }
    // Everything until the server closes the connection (or the time runs out).
    std::string read_to_end()
    {
        std::string all;
        char chunk[4096];
        ssize_t r;
        while ((r = recv(fd, chunk, sizeof chunk, 0)) > 0)
            all.append(chunk, r);
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            timed_out = true;
        return all;
    }
    // The response's head, up to its empty line.
    std::string read_head()
    {
        std::string head;
        while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
            std::optional<std::string> c = read_bytes(1);
            if (!c)
                break;
            head += *c;
        }
        return head;
    }
    // Whether the server has closed the connection (a close frame or the end of it).
    bool closed_by_server()
    {
        for (;;) {
            std::optional<std::string> frame = read_frame();
            if (!frame)
                return !timed_out;
        }
    }
    // A WebSocket frame from the client, masked as the protocol wants.
    // fin false: a fragment that more frames continue.
    void send_frame(const std::string& payload, unsigned char opcode = 0x1, bool fin = true)
    {
        send_text(masked_frame(payload, opcode, fin));
    }
    static std::string masked_frame(const std::string& payload, unsigned char opcode = 0x1, bool fin = true)
    {
        std::string frame(1, (char)((fin ? 0x80 : 0) | opcode));
        if (payload.size() < 126)
            frame += (char)(0x80 | payload.size());
        else {
            frame += (char)(0x80 | 126);
            frame += (char)(payload.size() >> 8);
            frame += (char)(payload.size() & 255);
        }
        const char mask[4] = {0x12, 0x34, 0x56, 0x78};
        frame.append(mask, 4);
        for (std::size_t i = 0; i < payload.size(); i++)
            frame += (char)(payload[i] ^ mask[i % 4]);
        return frame;
    }
    // The next text frame's payload; nothing once the server closes.
    std::optional<std::string> read_frame()
    {
        std::optional<std::string> head = read_bytes(2);
        if (!head)
            return std::nullopt;
        unsigned opcode = (unsigned char)(*head)[0] & 15;
        std::size_t length = (unsigned char)(*head)[1] & 127;
        if (length == 126) {
            std::optional<std::string> extended = read_bytes(2);
            if (!extended)
                return std::nullopt;
            length = ((unsigned char)(*extended)[0] << 8) | (unsigned char)(*extended)[1];
        } else if (length == 127)
            return std::nullopt;
        std::optional<std::string> payload = read_bytes(length);
        if (!payload || opcode == 0x8)
            return std::nullopt;
        return payload;
    }
};

inline std::string request(const std::string& target, const std::string& host, const std::string& extra = "")
{
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extra + "\r\n";
}

inline std::string upgrade(int seat, const std::string& secret, const std::string& host, const std::string& origin)
{
    return request("/ws/" + std::to_string(seat) + "/" + secret, host,
                   "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: " + origin + "\r\n");
}

// The opening handshake of a WebSocket to the path given ("/ws/a/<secret>").
inline std::string upgrade_to(const std::string& path, const std::string& host, const std::string& origin)
{
    return request(path, host,
                   "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: " + origin + "\r\n");
}
