/*
 * Enabling shows the highlight by its id, disabling hides it; without a fog neither does anything.
 */
#include "tutorial/FogHighlighter.h"

#include "tutorial/UIFogTest.h"

void FogHighlighter::References(eng::ReferenceVisitor& refs) {
    refs(fog);
}

void FogHighlighter::OnEnable() {
    if (UIFogTest* f = fog.get()) f->ShowHighlight(highlightID);
}

void FogHighlighter::OnDisable() {
    if (UIFogTest* f = fog.get()) f->Hide();
}
