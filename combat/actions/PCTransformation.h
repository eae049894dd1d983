#pragma once
// The two skills that change the body a hero fights in: the evolution of the main hero and the black
// form. A swap brings a second body of the side's hero list in where the first stands, hands it the
// first body's health and takes the first one off the field; the new body casts the same skill itself
// later to swap back.

class PCActor;

class PCTransformation {
public:
    /// Entry script of the evolution skill of `hero`.
    static void Evolution(PCActor& hero);
    /// Entry script of the black-form skill of `hero`.
    static void BlackFlower(PCActor& hero);

    /// Seconds from the cast to the swap.
    static constexpr float EvolutionSwap = 1.4f;
    static constexpr float BlackFlowerSwap = 0.86f;
};
