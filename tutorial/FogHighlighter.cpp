/*
 * Turns the object's enabling and disabling into calls on the fog; with no fog set, both do
 * nothing.
 */
#include "tutorial/FogHighlighter.h"

#include "tutorial/HighlightFog.h"

void FogHighlighter::References(eng::ReferenceVisitor& refs) {
    refs(fog);
}

void FogHighlighter::OnEnable() {
    if (HighlightFog* f = fog.get()) f->ShowHighlight(highlightID);
}

void FogHighlighter::OnDisable() {
    if (HighlightFog* f = fog.get()) f->Hide();
}
