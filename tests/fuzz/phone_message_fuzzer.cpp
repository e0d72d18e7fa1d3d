// Fuzzing the reader of the phones' messages: whatever a page sends, reading it must
// not crash or hang, and an action read must be one the loop can take as it is: the
// page's own seat, a known kind, a key 1..32 only for a key, a valid name only for a
// join or a name, and a faulty name left out with its reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "phones/phone_messages.h"
#include "promise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text((const char*)data, size);
    int seat = size % phone_seat_count;
    phone_action action{-1, phone_kind::leave, -1, "untouched", 0, ""};
    name_fault fault = name_fault::none;
    phone_message result = read_phone_message(text, seat, &action, &fault);
    if (result == phone_message::bad_name) {
        require(action.seat == seat && action.key == 0 && action.name.empty(),
                "a faulty name is read as the page's own join or name, with no name");
        require(action.kind == phone_kind::join || action.kind == phone_kind::name, "only a name has a fault");
        require(fault != name_fault::none && fault != name_fault::taken, "a faulty name says why");
        return 0;
    }
    require(fault == name_fault::none, "only a faulty name has a fault");
    if (result != phone_message::action) {
        require(action.seat == -1 && action.key == -1 && action.name == "untouched",
                "a refused message or a ping leaves the action as it was");
        return 0;
    }
    require(size <= phone_message_max, "no message over the limit is read");
    require(action.seat == seat, "an action is the page's own seat's");
    require(action.kind != phone_kind::leave, "a page never sends a leave");
    if (action.kind == phone_kind::key)
        require(action.key >= 1 && action.key <= phone_key_count, "a key is one of the 32");
    else
        require(action.key == 0, "only a key has a key");
    if (action.kind == phone_kind::join || action.kind == phone_kind::name)
        require(valid_phone_name(action.name), "a name is up to 12 letters, digits and spaces");
    else
        require(action.name.empty(), "only a join or a name has a name");
    // What is read once reads the same again: the message is fully checked, not half.
    phone_action again;
    require(read_phone_message(text, seat, &again) == phone_message::action && again.kind == action.kind &&
                again.key == action.key && again.name == action.name,
            "reading is the same every time");
    return 0;
}
