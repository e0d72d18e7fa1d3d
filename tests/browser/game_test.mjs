// The real game under Xvfb with two phones and one player at the table, a whole game
// through: two phone-sized touch pages in Debian's chromium join seats 2 and 3 through
// the addresses the join screen's codes carry, the join screen shows them taken, Enter
// starts; seat 1 plays with the mouse at the table. Seat 2's page holds the spin button
// (the table's meter charges) and picks a consonant, which the big screen uncovers, while
// seat 3's page shows it is not its turn, every key disabled. The game plays a list of
// our own phrases, so the players know the answers: in each stage one seat solves it and
// the others pass their turns with a wrong consonant, until the results show; Escape
// then ends the game and every page says so within a second.
// Usage: node game_test.mjs GAME PHRASES OUTPUT_FOLDER
import { chromium } from 'playwright-core';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { GameHost, LETTERS, VOWELS, SOLVE, WHEEL, cellBox, freePort, keySpot, sleep } from './game_host.mjs';

const [game, phraseFile, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const shot = (name) => join(outDir, 'game-' + name + '.png');

let failures = 0;
function check(holds, what) {
  console.log((holds ? 'ok   ' : 'FAIL ') + what);
  if (!holds)
    failures++;
  return holds;
}

// The whole run is bounded: a game that hangs fails the test instead of holding it.
const watchdog = setTimeout(() => {
  console.log('FAIL the test did not finish within 420 s');
  process.exit(1);
}, 420000);

const phrases = readFileSync(phraseFile, 'utf8').split('\n').map((l) => l.trim())
  .filter((l) => l && !l.startsWith('#') && !l.startsWith('[')).map((l) => l.toLocaleUpperCase('pl'));
const wordLengths = (words) => words.split(' ').filter(Boolean).map((w) => [...w].length).join(',');
// The phrase on the board, known by the lengths of its words.
function phraseOnBoard(rows) {
  const pattern = wordLengths(rows.join(' '));
  return phrases.find((p) => wordLengths(p) === pattern) || null;
}
const isConsonant = (k) => !VOWELS.includes(LETTERS[k - 1]);

const host = new GameHost();
const port = await freePort();
await host.start(game, ['--phones', '--listen', '127.0.0.1:' + port, '--phrases', phraseFile]);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const addresses = await host.joinAddresses(shot('join'));
  check([1, 2, 3].every((s) => addresses[s] && addresses[s].includes(':' + port + '/' + s + '/')),
        'the join screen shows a code for each seat, on the port asked for');

  check(/\/a\/[0-9a-f]{32}$/.test(addresses.audience || '') && addresses.audience.includes(':' + port + '/'),
        "and the audience's code beside them");
  check(!Object.values(addresses).some((a) => a !== addresses.audience && a.includes(addresses.audience.slice(-32))),
        "the audience's secret is its own");

  // Each seat's column on the join screen: its name strip, and the "Zajęte" line under its code.
  const columns = [100, 300, 500];
  const strip = (seat) => host.pixels(columns[seat] - 90, 98, 180, 26).toString('base64');
  const takenInk = (seat) => {
    const rgb = host.pixels(columns[seat] - 95, 330, 190, 270);
    let n = 0;
    for (let i = 0; i < rgb.length; i += 3)
      if (rgb[i] === 110 && rgb[i + 1] === 230 && rgb[i + 2] === 110)
        n++;
    return n;
  };
  const strips = [0, 1, 2].map(strip);
  check([0, 1, 2].every((s) => takenInk(s) === 0), 'no seat is taken before a phone joins');

  const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const errors = [];
  async function openSeat(seat, name) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.setDefaultTimeout(5000);
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(addresses[seat]);
    await page.waitForFunction(() => typeof last !== 'undefined' && last !== null, null, { timeout: 3000 });
    await page.fill('#name', name);
    await page.press('#name', 'Enter');
    return { context, page, session: await context.newCDPSession(page) };
  }
  const two = await openSeat(2, 'Ola');
  const three = await openSeat(3, 'Ela');
  const pages = [null, two, three];

  // Two of the audience join by the audience's code, with names of their own; every
  // message their pages get is kept, to look for the phrase in.
  async function openAudience(name) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.setDefaultTimeout(5000);
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(String(e)));
    const heard = [];
    page.on('websocket', (ws) => ws.on('framereceived', (f) => heard.push(String(f.payload))));
    await page.goto(addresses.audience);
    await page.waitForFunction(() => typeof you !== 'undefined' && you !== null, null, { timeout: 3000 });
    await page.fill('#name', name);
    await page.press('#name', 'Enter');
    await page.waitForFunction((n) => you && you.name === n, name, { timeout: 3000 });
    return { context, page, heard };
  }
  const kasia = await openAudience('Kasia');
  const tomek = await openAudience('Tomek');
  await kasia.page.screenshot({ path: shot('audience-joined') });
  check(await kasia.page.$$eval('.key', (keys) => keys.every((key) => key.offsetParent === null)) &&
        !(await kasia.page.isVisible('#spin')), "an audience page shows no keys and no buttons of the table");

  let taken = false;
  for (const end = Date.now() + 1500; !taken && Date.now() < end; await sleep(100))
    taken = takenInk(1) > 20 && takenInk(2) > 20 && strip(1) !== strips[1] && strip(2) !== strips[2];
  host.screenshot(shot('join-taken'));
  check(taken, 'the join screen shows seats 2 and 3 taken, with their names');
  check(takenInk(0) === 0 && strip(0) === strips[0], 'seat 1 stays free, as GRACZ 1');

  await host.key('Return');
  for (const end = Date.now() + 3000; host.joinShown() && Date.now() < end;)
    await sleep(100);
  check(!host.joinShown(), 'Enter starts the game');

  const table = () => two.page.evaluate(() => last);
  const state = (t) => JSON.stringify([t.turn, t.stage, t.message, t.rows, t.used, t.stage_money]);

  // A hand at the table or a finger on a page, for the seat given (0 to 2).
  async function spin(seat, watch = false) {
    if (seat === 0) {
      await host.press(WHEEL[0], WHEEL[1], 400);
      host.xdo(['mousemove', '400', '300']);
      return;
    }
    const { page, session } = pages[seat];
    const box = await page.locator('#spin').boundingBox();
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    if (watch) {
      check(await host.waitForPixel(405, 398, ([r, g, b]) => r < 40 && g >= 90 && b >= 90, 2000),
            'holding seat ' + (seat + 1) + "'s spin button charges the table's meter");
      const charged = await page.waitForFunction(() => last.meter > 0, null, { timeout: 2000 })
        .then(() => true, () => false);
      check(charged, "and the page's meter fills with it");
      await page.screenshot({ path: shot('phone-seat' + (seat + 1) + '-spin') });
    } else {
      await sleep(400);
    }
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async function tapKey(seat, k) {
    if (seat === 0) {
      const [x, y] = keySpot(k);
      await host.press(x, y);
      host.xdo(['mousemove', '400', '300']);
    } else {
      await pages[seat].page.tap(`.key:nth-child(${k})`);
    }
  }
  async function solve(seat) {
    if (seat === 0) {
      await host.press(SOLVE[0], SOLVE[1]);
      host.xdo(['mousemove', '400', '300']);
    } else {
      await pages[seat].page.tap('#solve');
    }
  }

  // Seat 2's first consonant: seat 3 waits, the big screen uncovers the letter.
  async function watchedConsonant(t, k) {
    const other = three.page;
    check((await other.textContent('#turn')) === 'Kolej: Ola', "seat 3's page says it is Ola's turn");
    check(await other.$$eval('.key', (keys) => keys.length === 32 && keys.every((key) => key.disabled)),
          "seat 3's page has its 32 keys disabled");
    check(await other.isDisabled('#spin') && await other.isDisabled('#solve'), "and its buttons too");
    await other.screenshot({ path: shot('phone-seat3-waiting') });
    const letter = LETTERS[k - 1];
    const cells = [];
    t.rows.forEach((row, r) => [...row].forEach((c, i) => c === '_' && cells.push({ r, i })));
    const before = cells.map(({ r, i }) => {
      const box = cellBox(r, i);
      return host.pixels(box.x, box.y, box.w, box.h).toString('base64');
    });
    await tapKey(1, k);
    const shown = await two.page.waitForFunction((l) => last.rows.join('').includes(l), letter, { timeout: 3000 })
      .then(() => true, () => false);
    check(shown, "seat 2's page shows its letter " + letter + ' uncovered');
    await host.waitStill(800, 5000);
    host.screenshot(shot('letter-uncovered'));
    const after = await table();
    let right = true;
    cells.forEach(({ r, i }, n) => {
      const box = cellBox(r, i);
      const changed = host.pixels(box.x, box.y, box.w, box.h).toString('base64') !== before[n];
      const uncovered = [...after.rows[r]][i] === letter;
      right = right && changed === uncovered;
    });
    check(right && cells.some(({ r, i }) => [...after.rows[r]][i] === letter),
          'the big screen uncovers ' + letter + ' in its cells, and no other tile');
    await two.page.screenshot({ path: shot('phone-seat2') });
    await audienceGuesses(t);
  }

  // The counter line under the letter panel, as pixels.
  const counter = () => host.pixels(40, 551, 450, 18).toString('base64');
  // In the first stage: Kasia guesses wrong, then right; the counter on the big screen changes.
  async function audienceGuesses(t) {
    const phrase = phraseOnBoard(t.rows);
    host.screenshot(shot('audience-counter'));
    const before = counter();
    await kasia.page.tap('#know');
    await kasia.page.screenshot({ path: shot('audience-guessing') });
    await kasia.page.fill('#guess', 'Zupełnie nie to');
    await kasia.page.tap('#check');
    check(await kasia.page.waitForSelector('text=Nie tym razem', { timeout: 2000 }).then(() => true, () => false),
          'a wrong guess: "Nie tym razem"');
    await kasia.page.screenshot({ path: shot('audience-wrong') });
    check(await kasia.page.isDisabled('#check'), 'and the next guess waits');
    await sleep(5200);
    // Typed as a phone without Polish letters types it: small, no marks.
    const plain = phrase.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/ł/g, 'l');
    await kasia.page.fill('#guess', plain + '!');
    await kasia.page.tap('#check');
    const right = await kasia.page.waitForFunction(() => /^Brawo! \+\d+$/.test(document.querySelector('#answer').textContent),
                                                   null, { timeout: 2000 }).then(() => true, () => false);
    check(right, 'the phrase typed without its marks: "' + (await kasia.page.textContent('#answer')) + '"');
    check((await kasia.page.textContent('#phrase')).includes(phrase), 'and the phrase shows on that phone');
    await kasia.page.screenshot({ path: shot('audience-right') });
    let changed = false;
    for (const end = Date.now() + 2000; !changed && Date.now() < end; await sleep(100))
      changed = counter() !== before;
    check(changed, "the big screen's counter line changes");
    host.screenshot(shot('audience-counter-known'));
    check(!(await tomek.page.textContent('#phrase')).includes(phrase),
          "Tomek's page does not show the phrase");

    // F3 held: the audience's code alone, large, for those who come late.
    host.xdo(['keydown', 'F3']);
    let shown = false;
    for (const end = Date.now() + 2000; !shown && Date.now() < end; await sleep(100))
      shown = host.joinShown();
    await sleep(300);
    host.screenshot(shot('audience-f3'));
    const codes = spawnSync('zbarimg', ['-q', '--raw', shot('audience-f3')], { timeout: 10000 }).stdout.toString();
    host.xdo(['keyup', 'F3']);
    check(shown && codes.trim() === addresses.audience, "F3 held shows the audience's code alone");
    for (const end = Date.now() + 2000; host.joinShown() && Date.now() < end;)
      await sleep(100);
  }

  // Stage s is solved by seat s % 3: seat 2 first, then 3, then 1; the others pass their
  // turns with a consonant the phrase lacks.
  const solver = (stage) => stage % 3;
  const solvedBy = new Set();
  let watched = false;
  let stuck = 0;
  for (;;) {
    const t = await table();
    if (/^(Wygrywa .*!|Remis!)$/.test(t.message))
      break;
    const phrase = phraseOnBoard(t.rows);
    const seat = t.turn;
    const unused = (k) => t.used[k - 1] === '0';
    let act = null;
    if (phrase && t.message === 'Zakręć kołem') {
      act = () => spin(seat, seat === 1 && !watched);
    } else if (phrase && t.message === 'Wybierz spółgłoskę') {
      const mine = seat === solver(t.stage);
      const k = LETTERS.findIndex((l, i) => isConsonant(i + 1) && unused(i + 1) && phrase.includes(l) === mine) + 1;
      if (seat === 1 && mine && !watched) {
        watched = true;
        act = () => watchedConsonant(t, k);
      } else {
        act = () => tapKey(seat, k);
      }
    } else if (phrase && t.message.startsWith('Kup samogłoskę')) {
      act = () => solve(seat);
      solvedBy.add(seat);
    } else if (phrase && t.message === 'Wstaw literki hasła') {
      const k = LETTERS.findIndex((l, i) => unused(i + 1) && phrase.includes(l)) + 1;
      act = () => tapKey(seat, k);
    }
    if (!act) {
      await sleep(150);
      continue;
    }
    const before = state(t);
    await act();
    let moved = false;
    for (const end = Date.now() + 15000; !moved && Date.now() < end; await sleep(100))
      moved = state(await table()) !== before;
    stuck = moved ? 0 : stuck + 1;
    if (stuck >= 3)
      throw new Error('the game did not move after ' + before);
  }
  await host.waitStill(1000, 10000);
  host.screenshot(shot('results'));
  const end2 = await table();
  const end3 = await three.page.evaluate(() => last);
  check(watched, "seat 2's phone held the spin and picked a consonant");
  check(solvedBy.has(0) && solvedBy.has(1) && solvedBy.has(2), 'each seat solved a stage, two of them from phones');
  check(/^(Wygrywa (GRACZ 1|Ola|Ela)!|Remis!)$/.test(end2.message) && end3.message === end2.message,
        'after five stages both pages show the results: ' + end2.message);
  await two.page.screenshot({ path: shot('phone-seat2-results') });

  // The results: the audience's plate on the big screen, each of the audience its place.
  const plate = host.pixels(60, 248, 680, 50);
  let frame = 0;
  for (let i = 0; i < plate.length; i += 3)
    frame += plate[i] === 99 && plate[i + 1] === 199 && plate[i + 2] === 199;
  check(frame > 500, "the results show the audience's best on a plate");
  const places = await Promise.all([kasia, tomek].map(({ page }) =>
    page.waitForFunction(() => you && you.of === 2, null, { timeout: 3000 }).then(() => page.evaluate(() => you),
                                                                            () => null)));
  check(places.every(Boolean) && places[0].place === 1 && places[0].points > 0,
        'Kasia is first of 2 with her points, Tomek after her: ' + JSON.stringify(places));
  await kasia.page.screenshot({ path: shot('audience-results') });
  await tomek.page.screenshot({ path: shot('audience-results-tomek') });

  // Never did a stage's phrase reach Tomek before its stage was over: he guessed
  // nothing, and every phrase he was told was of a stage already played.
  const leaks = tomek.heard.map((m) => JSON.parse(m)).filter((m) => m.t === 'you' && m.phrase &&
                                                             m.known);
  check(leaks.length === 0 && tomek.heard.every((m) => !m.includes('"right":true')),
        "no phrase reached Tomek's page before its stage was over");

  check(errors.length === 0, 'no page errors while the game ran: ' + errors.join('; '));

  const told = Promise.all([two, three, kasia].map(({ page }) =>
    page.waitForSelector('text=Gra zakończona', { timeout: 3000 }).then(() => Date.now(), () => Infinity)));
  const escape = Date.now();
  host.xdo(['keydown', 'Escape']);
  const times = (await told).map((t) => t - escape);
  host.xdo(['keyup', 'Escape']);
  check(times.every((ms) => ms <= 1000), 'Escape: every page shows "Gra zakończona" within 1 s (' +
        times.join(' ms, ') + ' ms)');
  await three.page.screenshot({ path: shot('phone-seat3-over') });
  check((await host.ended(5000)) === 0, 'and the game ends with status 0');
} catch (e) {
  check(false, String(e && e.stack || e));
  host.screenshot(shot('failed'));
  console.log(host.err.split('\n').filter((l) => l && !/ALSA|AL lib/.test(l)).slice(-10).join('\n'));
} finally {
  await browser.close();
  host.stop();
  clearTimeout(watchdog);
}
console.log(failures ? failures + ' failed' : 'all passed');
process.exit(failures ? 1 : 0);
