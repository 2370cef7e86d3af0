#pragma once

#include <cstdint>
#include <vector>

namespace mousedeck::hid {

// The report descriptor of an open hidraw node, through the node's own
// ioctls; empty when the node will not give it or declares a size beyond the
// kernel's limit for a descriptor.
std::vector<uint8_t> ReadHidrawDescriptor(int fd);

}  // namespace mousedeck::hid
