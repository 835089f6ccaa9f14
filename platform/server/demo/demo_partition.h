#pragma once

namespace server {

class Server;

// The doctors' fees behind the demo's stored splits: each account of a split other than the
// primary carries its fee share as fee lines of the admission's doctors (in the order of their
// codes, each up to what the doctor has left), so that the partition window shows the lines
// that make up the share. Adds rows only; the split and the lines stay as they are.
void fillPartitionDemo(Server& server);

} // namespace server
