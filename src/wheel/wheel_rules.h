// The wheel's rules in numbers: its fields and what a charge of the power meter does.
// The spin plays by these, and the computer players aim by them.
#pragma once

// Fields around the wheel, 18 degrees each.
constexpr int wheel_field_count = 20;

// The longest charge the power meter takes, in ticks of 30 ms.
constexpr int longest_charge = 41;

// A charge of n ticks carries the wheel n + charge_fields fields, plus a random
// 0..unaimed_fields - 1 (rand() % unaimed_fields) that nobody can aim.
constexpr int charge_fields = 5;
constexpr int unaimed_fields = 5;
