#pragma once

// What one check of a checkup concluded.
enum class CheckStatus {
    fine,
    worthALook,
    problem,
    couldNotCheck,
};
