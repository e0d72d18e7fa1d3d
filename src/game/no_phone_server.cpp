// A build of the game without the phone server: --phones finds none to start, and the
// join screen says so; every other call does nothing.
#include "phones/phone_server.h"

std::string phone_secret()
{
    return std::string(32, '0');
}

bool phone_server_start(const phone_server_settings&, std::string* error)
{
    *error = "ta kopia gry jest zbudowana bez niego";
    return false;
}

int phone_server_port() { return 0; }
void phone_server_stop() {}
bool phone_server_take(phone_action*) { return false; }
void phone_server_publish(const std::array<phone_table, phone_seat_count>&) {}
void phone_server_game_over() {}
bool phone_server_connected(int) { return false; }
