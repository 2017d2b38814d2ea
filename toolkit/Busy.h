#pragma once
// The front-end's busy guard: a node is ready to be pressed while its opacity is 255; a press
// sets 250 and restores 255 after a fixed time.
namespace vellum {
class Node;
}

bool isReady(const vellum::Node* node);
void markBusy(vellum::Node* node, float seconds);
