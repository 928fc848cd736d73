#pragma once
class Node;

// What a grid node can hold in place of a planet (the wormhole bonus): the node holds it
// through this and tells it where it was placed.
class NodeBonus {
public:
    virtual void PlaceOn(Node* node) = 0;
    // No node had room: it goes.
    virtual void Discard() = 0;

protected:
    ~NodeBonus() = default;
};
