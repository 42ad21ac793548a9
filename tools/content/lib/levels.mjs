// The positions a level asks in order, as the game's question generator draws them
// (without the random top-up), used to size the level lists and the level counts.
export const LEVEL_TYPES = ['Title_Logo', 'Category_Title', 'Logo_Country', 'Logo_Title', 'Birth_2Correct', 'Logo_Letters'];

export function sequentialPositions(level, listLength, I = 5) {
  const max = listLength - 1, m = Math.min(level, max), out = [];
  const range = (a, b) => { for (let p = a; p < b; p++) out.push(p); };
  if (m < I) range(I * (m - 1) + 1, Math.min(I * m + 1, max));
  else if (m === I) range(1, Math.min((I - 1) ** 2 + 1, max));
  else {
    const q = Math.floor(m / I), b = I - 1;
    if (m % 5 === 0) range(b * (m - q) + b - b * b + 1, Math.min(b * (m - q) + I, max));
    else { const s = I * (m - q - 1) + 1; range(s, Math.min(s + I, max)); }
  }
  return out;
}

// The level by which every position 1 .. length-2 has been asked in order.
export function reachableLevels(listLength, I = 5) {
  const need = new Set(); for (let p = 1; p <= listLength - 2; p++) need.add(p);
  for (let L = 1; L < 10000; L++) {
    for (const p of sequentialPositions(L, listLength, I)) need.delete(p);
    if (!need.size) return L;
  }
  throw new Error('list not reachable');
}
