#pragma once

// Asks the serial driver behind the open terminal `fd` to hand received bytes
// on at once. USB serial adapters otherwise hold them until their latency
// timer runs out (16 ms on the most common chips), which every reply pays.
// False when the driver has no such setting or refuses it (a pseudo-terminal,
// a Bluetooth port): the port then works as it did, only slower.
bool request_low_latency(int fd);
